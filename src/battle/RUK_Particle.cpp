/*
 * Plays the object's effect on creation; with timer 1, emission stops after about 1 second and
 * removal follows a second later.
 */
#include "battle/RUK_Particle.h"

#include "engine/World.h"

void RUK_Particle::created() {
    if (!justDestroy) {
        myParticle = object().get<engine::ParticleSystem>();
        if (myParticle) myParticle->play();
    }
    world().destroy(object(), timer + 1);
}

void RUK_Particle::frame() {
    if (justDestroy) return;
    currTimer += world().time.deltaTime;
    if (currTimer > timer && myParticle) myParticle->stop();
}
