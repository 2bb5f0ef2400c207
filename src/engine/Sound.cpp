/*
 * Turns play and stop requests into sound events for the world; one-shots leave the playing flag
 * alone, while play() sets it and a stop() records its event only if it was set.
 */
#include "engine/Sound.h"

#include "engine/World.h"

namespace engine {

void SoundSource::start() {
    if (playOnStart) play();
}

void SoundSource::playOneShot(const std::string& c, float volumeScale) {
    if (c.empty()) return;
    world().recordSound({c, object().name, volume * volumeScale, false, music});
}

void SoundSource::play() {
    if (clip.empty()) return;
    m_playing = true;
    world().recordSound({clip, object().name, volume, false, music});
}

void SoundSource::stop() {
    if (!m_playing) return;
    m_playing = false;
    world().recordSound({clip, object().name, volume, true, music});
}

}  // namespace engine
