#pragma once
// Sound sources: clips by name. Silent in headless runs, but every play is recorded (World::
// recordSound), under the player's volumes.
#include <string>

#include "engine/Object.h"

namespace engine {

class SoundSource : public Component {
public:
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool playOnStart = false;
    bool music = false;  // the player's music volume applies, not the sound volume
    void start() override;
    void playOneShot(const std::string& c, float volumeScale = 1);
    void play();
    void stop();
    bool isPlaying() const { return m_playing; }

private:
    bool m_playing = false;
};

}  // namespace engine
