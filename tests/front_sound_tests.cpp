// The window's mixer under the player's volumes [front][settings]:
// - a one-shot at sound volume 0 (or muted) is not played at all; at a volume it plays at the
//   source's volume times the player's
// - music at volume 0 plays on its channel at mixer volume 0, and is heard at once when the
//   volume is raised; mute silences it again
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "front/sdl/SdlSound.h"

namespace {

int playingChannels() {
    return Mix_Playing(-1);
}

}  // namespace

TEST(FrontSound, PlayerVolumesReachTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    front::SdlSound sound(TRIAD_SOURCE_CONTENT);
    if (!sound.open()) GTEST_SKIP() << "no audio, not even the dummy driver";
    engine::World world;
    world.log.setEcho(false);
    engine::Presentation& p = world.presentation;

    p.soundVolume = 0;
    sound.play(world, {{"click", "Main Camera", 1, false, false}});
    EXPECT_EQ(playingChannels(), 0) << "a silent one-shot is not played";
    p.soundVolume = 0.5f;
    sound.play(world, {{"click", "Main Camera", 1, false, false}});
    ASSERT_EQ(playingChannels(), 1);
    int clickChannel = -1;
    for (int ch = 0; ch < 32 && clickChannel < 0; ++ch)
        if (sound.channelVolume(ch) >= 0) clickChannel = ch;
    EXPECT_EQ(sound.channelVolume(clickChannel), MIX_MAX_VOLUME / 2);
    Mix_HaltChannel(-1);

    p.soundVolume = 1;
    p.musicVolume = 0;
    sound.play(world, {{"music_menu", "Music", 1, false, true}});
    ASSERT_EQ(playingChannels(), 1) << "the music keeps its place";
    int music = -1;
    for (int ch = 0; ch < 32 && music < 0; ++ch)
        if (sound.channelVolume(ch) >= 0) music = ch;
    EXPECT_EQ(sound.channelVolume(music), 0);
    p.musicVolume = 0.8f;
    sound.play(world, {});
    EXPECT_EQ(sound.channelVolume(music), int(0.8f * MIX_MAX_VOLUME));
    p.mute = true;
    sound.play(world, {});
    EXPECT_EQ(sound.channelVolume(music), 0);
    Mix_HaltChannel(-1);
}
