#pragma once
// The automation script language (docs/automation.md): one line parsed and checked into a
// command before anything of it runs (ScriptRunner, Script.h, runs it). What depends on the game
// (which objects exist, the screen size) is checked when the command runs.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace front {

// A bad line; the message is what follows "script:LINE: ".
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A drag moves in at most this many steps.
inline constexpr long long MAX_DRAG_STEPS = 100'000;

// No command runs more frames than this (a little over 19 days of game time at 60 frames a
// second), so a mistyped count ends with a message rather than a run without end.
inline constexpr long long MAX_SCRIPT_FRAMES = 100'000'000;

struct ScriptCommand {
    enum class Kind {
        None,
        Wait,
        Frames,
        Click,
        Tap,
        Hold,
        Drag,
        Wheel,
        Tile,
        Type,
        Key,
        Seed,
        Dump,
        Screenshot,
        Service,
        Ads
    };
    Kind kind = Kind::None;    // None: a blank line or a comment
    long long frames = 0;      // wait, frames; hold: frames held
    float x = 0, y = 0;        // tap, hold: the pixel; tile: column and row
    std::string xText, yText;  // the coordinates as written, for messages
    float x2 = 0, y2 = 0;      // drag: where the pointer ends
    std::string x2Text, y2Text;
    float wheel = 0;   // wheel: notches turned
    std::string name;  // click, type: the object; key: the key; dump, screenshot: file
    std::string text;  // type
    // service, ads: the words after the command, checked here (`ads` by its client); the run hands
    // them to the scripted client (the last word of `service name` is the rest of the line)
    std::vector<std::string> args;
    uint64_t seed = 0;
};

// Throws ScriptError with the message (without the "script:LINE: " that the runner adds).
ScriptCommand parseScriptLine(const std::string& line, int fps);

}  // namespace front
