// `triad replay FILE`: plays a recorded battle again, in the window or headless, and with
// --check says whether it ends in the recorded state. Also the `--record DIR` of game runs.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include <fmt/format.h>

#include "ToolCommands.h"
#include "front/headless/Headless.h"
#include "front/sdl/SdlFront.h"
#include "tools/Replay.h"

namespace fs = std::filesystem;

namespace {

// A data folder of the replay's own, so the battle's save never touches the player's.
class ScratchFolder {
public:
    // The eight hex digits come from one random 32-bit draw, so replays running side by side are
    // very unlikely to share a folder and remove each other's files.
    ScratchFolder() {
        std::random_device rd;
        m_path = (fs::temp_directory_path() / fmt::format("triad-replay-{:08x}", rd())).string();
        fs::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

bool isCatalogue(const std::string& dir) {
    // An empty name is refused first, as it would otherwise test for heroes.json in the current
    // directory; a path that cannot be examined counts as no catalogue instead of throwing.
    std::error_code ec;
    return !dir.empty() && fs::is_regular_file(fs::path(dir) / "heroes.json", ec);
}

}  // namespace

ReplayCommand::ReplayCommand(CLI::App& app) {
    m_sub = app.add_subcommand("replay", "Play a recorded battle again");
    m_sub->add_option("FILE", m_file, "Replay file (from --record)")->required();
    m_sub->add_flag("--headless", m_headless, "Play it without a window");
    m_sub->add_flag("--check", m_check, "Say whether it ends in the recorded state");
    m_sub->fallthrough();
}

int ReplayCommand::run(const ToolContext& ctx) {
    const std::string& file = m_file;
    std::unique_ptr<tools::ReplayPlayer> player;
    try {
        player = std::make_unique<tools::ReplayPlayer>(tools::readReplay(file));
    } catch (const tools::ReplayError& e) {
        std::string what = e.what();
        std::cerr << "replay: " << (what.rfind(file, 0) == 0 ? "" : file + ": ") << what << "\n";
        return 2;
    }
    // The catalogue named with --content, else the one it was recorded with, else the shipped.
    std::string content = ctx.contentDir;
    if (content.empty())
        content = isCatalogue(player->recordedContent()) ? player->recordedContent()
                                                         : findContentDir(ctx.argv0);
    if (std::string why = player->catalogueDifference(content); !why.empty()) {
        std::cerr << fmt::format(
            "replay: {}: recorded with another catalogue than {}: {} (it was recorded with {}); "
            "not played\n",
            file, content, why, player->recordedContent());
        return 2;
    }
    Catalogue catalogue;
    try {
        catalogue = loadCatalogue(content);
    } catch (const ContentError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }

    // Declared before the world so that it is destroyed after it: the folder stays in place for as
    // long as the world can write there.
    ScratchFolder data;
    engine::World world;
    world.log.setEcho(false);
    world.platform.dataFolder = data.path();
    std::string diverged;
    try {
        player->start(world, catalogue);
        if (m_headless) {
            engine::Input in;
            float dt = 0;
            while (player->next(world, in, dt)) world.step(in, dt);
        } else {
            front::SdlOptions opt;
            opt.contentDir = content;
            opt.windowW = player->screenWidth();
            opt.windowH = player->screenHeight();
            // Frames follow each other as fast as they were recorded, not faster.
            auto due = std::chrono::steady_clock::now();
            // The deadline is counted from the moment the frame was read, not from the previous
            // deadline: with a dt of 0.02 the next call waits until 20 ms after this one's read,
            // and a slow frame delays the rest instead of causing a burst of short ones.
            opt.feed = [&](engine::Input& in, float& dt) {
                std::this_thread::sleep_until(due);
                try {
                    bool more = player->next(world, in, dt);
                    due = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<float>(dt));
                    return more;
                } catch (const tools::ReplayError& e) {
                    // Kept for the report after the window run, as an exception here would
                    // otherwise pass through the front end's loop; returning false says there are
                    // no more frames.
                    diverged = e.what();
                    return false;
                }
            };
            if (int rc = front::runSdl(world, opt); rc != 0) return rc;
        }
    } catch (const tools::ReplayError& e) {
        diverged = e.what();
    }
    if (!diverged.empty()) {
        std::cerr << "replay: " << file << ": " << diverged << "\n";
        return 1;
    }
    const uint64_t frame = world.time.frameCount;
    // Playback can end without a divergence yet short of the recording, for example at frame 320
    // of 500. There is then no final state to compare, so --check counts it as a failure while a
    // plain replay succeeds.
    if (frame < player->endFrame()) {
        std::cerr << fmt::format("replay: {}: stopped at frame {}, before the end at frame {}\n",
                                 file, frame, player->endFrame());
        return m_check ? 1 : 0;
    }
    nlohmann::json final = player->finalDump(world);
    if (!m_check) {
        // Bytes that are not valid UTF-8 are replaced in the output; the default handler would
        // throw.
        if (m_headless)
            std::cout << final.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                      << "\n";
        return 0;
    }
    auto differences = tools::dumpDifferences(player->recordedDump(), final);
    if (differences.empty()) {
        std::cout << fmt::format("replay: {}: the same final state at frame {}\n", file, frame);
        return 0;
    }
    std::cerr << fmt::format("replay: {}: the final state differs at frame {}:\n", file, frame);
    for (const auto& d : differences) std::cerr << "  " << d << "\n";
    return 1;
}

RecordOption::RecordOption(CLI::App& app) {
    app.add_option("--record", m_dir, "Save every battle played as a replay in this folder");
}

// Defined here, where tools/Replay.h is included, because the header only forward-declares
// Recorder and unique_ptr needs the full type to delete it.
RecordOption::~RecordOption() = default;

engine::FrameObserver* RecordOption::attach(engine::World& world, const Catalogue& catalogue) {
    if (m_dir.empty()) return nullptr;
    // This object keeps ownership: the pointer handed out is valid until it is destroyed or
    // attach() runs again, so it must outlive the front end's run.
    m_recorder = std::make_unique<tools::Recorder>(catalogue, m_dir);
    m_recorder->attach(world);
    return m_recorder.get();
}

void RecordOption::finish(engine::World& world) {
    if (!m_recorder) return;
    // Comes before the two lists are read, since a battle still under way is only saved by this
    // call.
    m_recorder->finish(world);
    for (const auto& p : m_recorder->saved()) std::cerr << "replay: saved " << p << "\n";
    for (const auto& e : m_recorder->errors()) std::cerr << e << "\n";
}
