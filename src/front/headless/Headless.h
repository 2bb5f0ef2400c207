#pragma once
// The headless front end: fixed-step frames driven by an automation script, a JSON dump of what
// the game shows, and screenshots through an offscreen renderer. docs/automation.md has the
// language and the dump.
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/FrameObserver.h"
#include "engine/World.h"

namespace front {

struct HeadlessOptions {
    std::string contentDir;
    std::string scriptPath;  // "-": commands from `in`, one at a time
    int fps = 60;
    int screenW = 1080, screenH = 1920;
    std::ostream* out = nullptr;                // dumps; std::cout when null
    std::ostream* err = nullptr;                // script errors; std::cerr when null
    std::istream* in = nullptr;                 // for "-"; std::cin when null
    engine::FrameObserver* observer = nullptr;  // sees every frame (the replay recorder)
};

// Runs the script against the world (whose first scene is already loaded). Returns 0 at the
// end of the script or when the game asks to quit, 2 on a bad line (reported as
// "script:LINE: message").
int runHeadless(engine::World& world, const HeadlessOptions& opt);

// The state a script sees: scene, frame, time, ui, floating, log, sounds and one section per
// game component. Takes the new log lines and sounds, as a dump does; with Take::Nothing it
// leaves them for the script's next dump and reports both lists empty.
enum class Take { NewLines, Nothing };
nlohmann::json dumpWorld(engine::World& world, Take take = Take::NewLines);

}  // namespace front
