#pragma once
// A battle floating text (a combat number, a refusal) rises and fades out over its last 0.8 of
// two seconds, on a dark plate of its own width so it reads on any ground and over any effect.
#include "engine/Object.h"
#include "engine/Ui.h"

class FloatUp : public engine::Component {
public:
    engine::Label* label = nullptr;
    engine::Image* plate = nullptr;
    float age = 0;

    void frame() override;
};
