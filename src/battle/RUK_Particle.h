#pragma once
// Removes an effect object once its effect is over.
//
// Lifecycle:
//   created()  unless justDestroy: take the own particle system and play it; in both cases
//              destroy the object timer + 1 seconds later
//   frame()    unless justDestroy: count time and stop emitting once timer has passed
#include "engine/Object.h"
#include "engine/Particles.h"

class RUK_Particle : public engine::Component {
public:
    engine::ParticleSystem* myParticle = nullptr;
    float timer = 1;
    float currTimer = 0;
    bool justDestroy = false;

    void created() override;
    void frame() override;
};
