#pragma once
// The window front end: a resizable window the game lays out for (at any size and shape),
// pointer and keys, sound
// through SDL2_mixer. Frames are paced by vsync when the display offers it and by a precise
// sleep otherwise, at the game's target frame rate at most (lowered by the player's cap and the
// display's refresh). An unchanged frame is not presented; a hidden or minimised window draws
// nothing.
#include <functional>
#include <string>

#include "engine/FrameObserver.h"
#include "engine/World.h"

namespace front {

struct SdlOptions {
    std::string contentDir;
    // The window's first size, and the screen the game lays out for; a resized window is laid
    // out for again, unless a replay feeds the run or a recorder observes it (below): their
    // pointer positions belong to one layout, so it stays, letterboxed in the window.
    int windowW = 540, windowH = 960;
    engine::FrameObserver* observer = nullptr;  // sees every frame (the replay recorder)
    // When set, each frame's input and length come from here instead of the player and the
    // clock (a replay); returning false ends the run. Closing the window still ends it.
    std::function<bool(engine::Input&, float&)> feed;
};

// What a run did, for tests.
struct SdlStats {
    long frames = 0;     // steps of the world
    long drawn = 0;      // frames brought up to date
    long presented = 0;  // frames put on the screen
    bool vsync = false;
    std::string present;  // how frames reach the screen (Presenter::how)
};

// The size a window of the layout's w x h opens at on a desktop whose usable area (less the
// title bar) is usableW x usableH: the layout's own when it fits, else scaled down whole, the
// same factor both ways, to fit. The game lays out for w x h until the window is resized.
struct WindowFit {
    int w, h;
};
WindowFit fitWindow(int w, int h, int usableW, int usableH);

// Runs until the window closes or the game asks to quit. Returns 0, or 1 when SDL cannot
// make a window (the reason goes to stderr).
int runSdl(engine::World& world, const SdlOptions& opt, SdlStats* stats = nullptr);

}  // namespace front
