#pragma once
// Plays the world's sound events through SDL2_mixer. Clips load lazily from
// <contentDir>/sounds/<clip>.wav; a missing clip is logged once and stays silent.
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

private:
    Mix_Chunk* clip(engine::World& world, const std::string& name);

    std::string m_contentDir;
    bool m_open = false;
    std::map<std::string, Mix_Chunk*> m_clips;
    std::map<std::string, int> m_sourceChannel;  // the channel of each source's play()
};

}  // namespace front
