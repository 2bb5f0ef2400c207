#pragma once
// The browser front end: the page's canvas with the portrait game letterboxed in it, touch and
// mouse as one pointer, sound through SDL2_mixer, one frame per animation frame of the browser,
// and the page's automation: scripts in the headless front end's language, given by the page
// (web/page.js), played a few frames per animation frame, their dumps sent to the console.
#include <string>

#include "engine/World.h"

namespace front {

struct WebOptions {
    std::string contentDir;
    int logicalW = 540, logicalH = 960;  // the screen size the game lays out for
};

// Hands the frame loop to the browser and returns 0, or 1 when SDL cannot start (the reason
// goes to stderr). The world must outlive the call: the browser runs the frames afterwards.
int runWeb(engine::World& world, const WebOptions& opt);

}  // namespace front
