#pragma once
// The window front end: a resizable, letterboxed portrait window, pointer and keys, sound
// through SDL2_mixer, frames capped at the game's target frame rate.
#include <string>

#include "engine/World.h"

namespace front {

struct SdlOptions {
    std::string contentDir;
    int windowW = 540, windowH = 960;  // also the logical screen size the game lays out for
};

// Runs until the window closes or the game asks to quit. Returns 0, or 1 when SDL cannot
// make a window (the reason goes to stderr).
int runSdl(engine::World& world, const SdlOptions& opt);

}  // namespace front
