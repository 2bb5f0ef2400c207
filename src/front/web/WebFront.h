#pragma once
// The browser front end: the game drawn on the page's canvas at the device's pixels and laid
// out for the canvas's shape (a landscape page shows it centred), touch and mouse as one
// pointer, sound through SDL2_mixer, one frame per animation frame of the browser, paused
// while the page is hidden, and the page's automation: scripts in the headless front end's
// language, given by the page (web/page.js), played a few frames per animation frame, their
// dumps sent to the console.
#include <functional>
#include <string>

#include "engine/World.h"

namespace front {

struct WebOptions {
    std::string contentDir;
    // The player's language ("en", "es"), for the page's own messages.
    std::function<std::string()> language;
    // The kind of the frame the world's last step made ("idleBattle", "turnChange", ...), for
    // the page's frame times by kind; asked once after each frame of one step.
    std::function<std::string(const engine::World&)> frameKind;
};

// Hands the frame loop to the browser and returns 0, or 1 when SDL cannot start (the reason
// goes to stderr). The world must outlive the call: the browser runs the frames afterwards.
int runWeb(engine::World& world, const WebOptions& opt);

}  // namespace front
