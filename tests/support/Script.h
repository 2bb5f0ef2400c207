#pragma once
// Script lines run in the test's own process, or the game binary run headless, as a player's
// automation runs them; what they print read back.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/World.h"
#include "front/headless/Headless.h"

namespace testing_support {

struct ScriptRun {
    int rc = -1;  // the exit status
    std::string out, err;
    // The dumps among the printed lines, in order.
    std::vector<nlohmann::json> dumps() const {
        std::vector<nlohmann::json> d;
        std::istringstream lines(out);
        for (std::string l; std::getline(lines, l);)
            if (!l.empty() && l[0] == '{') d.push_back(nlohmann::json::parse(l));
        return d;
    }
};

// Runs script lines on the world as it stands, at its screen size, the way `triad --headless`
// runs a script. `contentDir` is where a screenshot's pictures come from.
inline ScriptRun runScript(engine::World& world, const std::string& lines,
                           const std::string& contentDir = "") {
    std::istringstream in(lines);
    std::ostringstream out, err;
    front::HeadlessOptions opt;
    opt.contentDir = contentDir;
    opt.scriptPath = "-";
    opt.in = &in;
    opt.out = &out;
    opt.err = &err;
    opt.screenW = world.screenWidth;
    opt.screenH = world.screenHeight;
    ScriptRun r;
    r.rc = front::runHeadless(world, opt);
    r.out = out.str();
    r.err = err.str();
    return r;
}

#ifdef TRIAD_BIN
// Runs the game binary with SDL's dummy drivers and `args` (quoted by the caller); what it
// writes to stderr is dropped.
inline ScriptRun runGame(const std::string& args) {
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") +
                            TRIAD_BIN + "' " + args + " 2>/dev/null";
    ScriptRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
#endif

}  // namespace testing_support
