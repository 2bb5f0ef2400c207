#pragma once
// Plays the world's sound events through SDL2_mixer. Clips load lazily from
// <contentDir>/sounds/<clip>.wav; a missing clip is logged once and stays silent. Each channel
// plays at its source's volume times the player's (World::presentation): a change reaches the
// channels playing at once, and a one-shot the player's volume makes silent is not played.
#include <map>
#include <string>
#include <vector>

#include "engine/World.h"

struct Mix_Chunk;

namespace front {

class SdlSound {
public:
    explicit SdlSound(std::string contentDir);
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    bool open() const { return m_open; }
    void play(engine::World& world, const std::vector<engine::SoundEvent>& events);
    // The mixer's volume of a channel now, 0 .. 128 (MIX_MAX_VOLUME); -1 when it is not playing.
    int channelVolume(int channel) const;

private:
    Mix_Chunk* clip(engine::World& world, const std::string& name);

    std::string m_contentDir;
    bool m_open = false;
    std::map<std::string, Mix_Chunk*> m_clips;
    std::map<std::string, int> m_sourceChannel;  // the channel of each source's play()
    struct Playing {
        float volume;  // the source's
        bool music;
    };
    std::map<int, Playing> m_playing;  // by channel, to follow the player's volumes
    engine::Presentation m_mix;        // the volumes the channels were set for
};

}  // namespace front
