/*
 * Ages a playing effect by scaled frame time and stops it at its duration.
 */
#include "engine/Particles.h"

#include "engine/World.h"

namespace engine {

void ParticleSystem::engineStep() {
    if (!m_playing) return;
    m_age += world().time.deltaTime;
    if (duration > 0 && m_age >= duration) m_playing = false;
}

}  // namespace engine
