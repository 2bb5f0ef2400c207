/*
 * Turns sound events into mixer channels. Each call of play first resets the volume of running
 * channels if the player's settings changed, then handles the events in order, taking chunks from
 * a cache that the destructor frees. Two maps share the channel number: one leads from a source to
 * its channel, the other from a channel to what its volume is computed from. Without an audio
 * device play returns at once.
 */
#include "front/sdl/SdlSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>

#include "engine/Sound.h"

namespace front {

SdlSound::SdlSound(std::string contentDir) : m_contentDir(std::move(contentDir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // A machine with no audio device still plays, silently.
        std::fprintf(stderr, "sound: no audio (%s); playing silently\n", Mix_GetError());
        return;
    }
    m_open = true;
    Mix_AllocateChannels(32);
}

SdlSound::~SdlSound() {
    if (!m_open) return;
    // Channels stop before their chunks are freed, and the chunks are freed while the mixer is
    // still open.
    Mix_HaltChannel(-1);
    for (auto& [name, c] : m_clips)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlSound::clip(engine::World& world, const std::string& name) {
    auto it = m_clips.find(name);
    if (it != m_clips.end()) return it->second;
    std::string path = m_contentDir + "/sounds/" + name + ".wav";
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) world.log.write("sound: missing clip " + path);
    // A failed load is stored as null too, so later requests neither try the file nor log again.
    m_clips[name] = c;
    return c;
}

int SdlSound::channelVolume(int channel) const {
    if (!m_open || !Mix_Playing(channel)) return -1;
    return Mix_Volume(channel, -1);
}

void SdlSound::play(engine::World& world, const std::vector<engine::SoundEvent>& events) {
    if (!m_open) return;
    const engine::Presentation& mix = world.presentation;
    auto level = [&](float volume, bool music) {
        // Truncates to 0 to 128: volume 0.5 at gain 0.5 gives 32, while a product of 0.005 gives 0
        // and counts as silent.
        return int(std::clamp(volume * mix.gain(music), 0.0f, 1.0f) * MIX_MAX_VOLUME);
    };
    if (mix.musicVolume != m_mix.musicVolume || mix.soundVolume != m_mix.soundVolume ||
        mix.mute != m_mix.mute) {
        m_mix = mix;
        for (auto it = m_playing.begin(); it != m_playing.end();) {
            if (!Mix_Playing(it->first)) {
                it = m_playing.erase(it);
                continue;
            }
            Mix_Volume(it->first, level(it->second.volume, it->second.music));
            ++it;
        }
    }
    for (const engine::SoundEvent& e : events) {
        auto held = m_sourceChannel.find(e.source);
        if (e.stop) {
            if (held != m_sourceChannel.end()) {
                Mix_HaltChannel(held->second);
                m_sourceChannel.erase(held);
            }
            continue;
        }
        Mix_Chunk* c = clip(world, e.clip);
        if (!c) continue;
        // Music, and the clip of a source set to loop, repeat on the source's own channel;
        // everything else is a one-shot on any free channel.
        engine::Object* o = world.findAny(e.source);
        auto* src = o ? o->get<engine::SoundSource>() : nullptr;
        bool loop = e.clip.rfind("music", 0) == 0 || (src && src->loop && src->clip == e.clip);
        bool ownChannel = loop || (src && src->clip == e.clip);
        // The source's earlier channel is halted first, so its own clip restarts instead of
        // overlapping itself.
        if (ownChannel && held != m_sourceChannel.end()) {
            Mix_HaltChannel(held->second);
            m_sourceChannel.erase(held);
        }
        // Silent now: a loop still starts, to be heard when the volume is raised.
        if (!loop && level(e.volume, e.music) == 0) continue;
        int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        // No channel was free among the 32: this sound is dropped.
        if (ch < 0) continue;
        // Set after the start because the mixer picks the channel, which keeps the volume of its
        // last sound.
        Mix_Volume(ch, level(e.volume, e.music));
        m_playing[ch] = {e.volume, e.music};
        if (ownChannel) m_sourceChannel[e.source] = ch;
    }
}

}  // namespace front
