#pragma once
// The frame benchmark: a recorded play (an automation script: scenes, menu windows, a battle
// with its turns and its outcome) replayed frame by frame as fast as it goes, each frame
// stepped, drawn and presented on a real target: the headless front end's software surface, or
// a window with SDL's software renderer or OpenGL. After every frame a bare frame (a clear and
// a present of the same size on the same renderer, on a target of its own) is timed, so each
// kind of frame (FrameKinds) is set against the same run's floor. docs/performance.md has the
// figures, docs/automation.md the options.
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/World.h"
#include "tools/FrameKinds.h"

namespace tools {

struct FrameBenchOptions {
    std::string scriptPath;
    std::string contentDir;
    std::string front = "headless";  // headless, software (a window), opengl (a window)
    int fps = 60;
    int screenW = 1080, screenH = 1920;
    std::string framesPath;  // when set, one line per frame is written there
};

struct FrameFigures {
    int frames = 0;
    double medianMs = 0, p99Ms = 0, worstMs = 0;
    double stepP99Ms = 0;  // of which the world's step
    // The same frames in the processor time of the thread that ran them: what the machine's
    // other work does not lengthen (but an OpenGL driver's own threads are left out).
    double cpuP99Ms = 0, cpuWorstMs = 0;
    double redrawnPercent = 0;      // of the screen drawn again, mean over the kind's frames
    double mostRedrawnPercent = 0;  // the most one of them drew again
    long worstFrame = -1;           // the world's frame number of the worst one
    int worstLine = 0;              // the script line that ran it
};

struct FrameBenchResult {
    std::string front, how;  // how: how frames reach the target ("surface", "copy-sub-buffer")
    int w = 0, h = 0;
    long frames = 0;
    FrameFigures bare;
    FrameFigures kinds[kFrameKinds];
};

// Plays the script on the world (its first scene loaded). Returns 0, 2 for a bad line or a
// target that cannot be made (the message on `err`), 1 when the game fails while a line runs.
int runFrameBench(engine::World& world, const FrameBenchOptions& opt, FrameBenchResult& result,
                  std::ostream& err);

// The table: one row per kind, with its figures against the bare frame's median.
void printFrameBench(const FrameBenchResult& r, const std::string& script, std::ostream& out);
nlohmann::json frameBenchJson(const FrameBenchResult& r, const std::string& script);

// Nearest-rank percentile (0 < q <= 1) of the values; 0 for none.
double percentile(std::vector<double> values, double q);

}  // namespace tools
