// `--bench`: the frame benchmark of tools/FrameBench.h on the game's command line.
#include <filesystem>
#include <fstream>
#include <iostream>

#include <fmt/core.h>
#include <unistd.h>

#include "ToolCommands.h"
#include "tools/FrameBench.h"

// Binds the bench's flags to fields that the other methods read once the command line is parsed.
// dataFolder chooses where the run keeps its data and remembers a folder it made itself, run
// copies the fields into options for runFrameBench and reports the result, and the destructor
// deletes the remembered folder. The object must therefore outlive everything that uses that
// folder.
BenchOption::BenchOption(CLI::App& app) {
    app.add_option("--bench", m_script,
                   "Play this script as fast as it goes, every frame drawn and timed; print "
                   "each kind of frame's median, 99th percentile and worst against a bare frame");
    app.add_option("--bench-front", m_front,
                   "Where --bench draws: headless (a software surface), software or opengl (a "
                   "window)")
        ->check(CLI::IsMember({"headless", "software", "opengl"}));
    app.add_option("--bench-json", m_json, "Also write --bench's figures as JSON to this file");
    app.add_option("--bench-frames", m_frames,
                   "Also write every frame of --bench (its kind and times) to this file");
}

BenchOption::~BenchOption() {
    if (m_scratch.empty()) return;
    // With an error_code a failed removal is dropped instead of thrown, as an exception must not
    // leave a destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_scratch, ec);
}

std::string BenchOption::dataFolder(const std::string& given) {
    if (!given.empty()) return given;
    auto dir = std::filesystem::temp_directory_path() / fmt::format("triad-bench-{}", getpid());
    std::error_code ec;
    // Process ids are reused, so a folder left under this name is removed first.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    // Only a folder made here is recorded; one the user gave returned above, so the destructor
    // leaves it alone.
    m_scratch = dir.string();
    return m_scratch;
}

int BenchOption::run(engine::World& world, const std::string& contentDir, int fps, int screenW,
                     int screenH) {
    tools::FrameBenchOptions opt;
    opt.scriptPath = m_script;
    opt.contentDir = contentDir;
    opt.front = m_front;
    opt.fps = fps;
    opt.screenW = screenW;
    opt.screenH = screenH;
    opt.framesPath = m_frames;
    tools::FrameBenchResult result;
    const int status = tools::runFrameBench(world, opt, result, std::cerr);
    if (status != 0) return status;
    tools::printFrameBench(result, m_script, std::cout);
    if (!m_json.empty()) {
        std::ofstream f(m_json, std::ios::trunc);
        f << tools::frameBenchJson(result, m_script).dump(1) << '\n';
        if (!f) {
            std::cerr << "bench: cannot write " << m_json << '\n';
            return 2;
        }
    }
    return 0;
}
