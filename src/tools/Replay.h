#pragma once
// Exact replays of battles. The recorder watches the frames a front end runs and keeps, for
// every battle (from the frame the battle scene is built to the frame that leaves it, or the
// end of the run): the catalogue's fingerprint, the state it started from (frame and clock,
// the random generator as seed and draws, the game master's progress), each frame's length,
// the inputs with their frame numbers, and the final dump. The player rebuilds that start in
// a fresh world and feeds the same frames, so the battle ends in the same state.
// docs/automation.md describes the file.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/FrameObserver.h"
#include "engine/World.h"
#include "state/catalogue/Catalogue.h"
#include "tools/Fingerprint.h"

namespace tools {

inline constexpr int kReplayFormat = 1;

struct ReplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The state a replay compares: the dump with the log lines written since the battle began (but
// the save worker's "Saved." and failures, which come when the disk is done) and no sounds;
// the game master's own file path is left out, as a replay saves elsewhere, and so are the
// service clients' own records (`admob.client`, `account`), kept since the program began.
nlohmann::json replayDump(engine::World& world, size_t firstLogLine);

class Recorder : public engine::FrameObserver {
public:
    // Each finished battle goes to `folder`/battle-N.replay (the first free N); with an empty
    // folder the recorder only keeps the last one (last()).
    Recorder(const Catalogue& catalogue, std::string folder);
    // Wraps the battle scene's builder, to see the state just before it is built.
    void attach(engine::World& world);
    void beforeFrame(engine::World& world, const engine::Input& input, float dt) override;
    void afterFrame(engine::World& world) override;
    // The run is over: a battle still under way ends here.
    void finish(engine::World& world);

    bool recording() const { return m_recording; }
    const nlohmann::ordered_json& last() const { return m_last; }
    const std::vector<std::string>& saved() const { return m_saved; }
    // Files that could not be written, with the reason.
    const std::vector<std::string>& errors() const { return m_errors; }

private:
    void snapshot(engine::World& world);
    void close(engine::World& world);

    const Catalogue& m_catalogue;
    std::string m_folder;
    Fingerprint m_fingerprint;
    bool m_recording = false;
    bool m_pending = false;
    nlohmann::ordered_json m_start, m_pendingStart, m_inputs, m_steps, m_last;
    size_t m_firstLog = 0, m_pendingLog = 0;
    uint64_t m_seed = 0, m_draws = 0;
    engine::Vec2 m_pointer{0, 0};
    std::vector<std::string> m_saved, m_errors;
};

// Reads a replay file. Throws ReplayError naming the file and what is wrong with it.
nlohmann::json readReplay(const std::string& path);

class ReplayPlayer {
public:
    // Checks the replay's shape; throws ReplayError naming the part that is wrong.
    explicit ReplayPlayer(nlohmann::json replay);
    // "" when `contentDir` holds the catalogue the replay was recorded with; otherwise why not.
    std::string catalogueDifference(const std::string& contentDir) const;
    const std::string& recordedContent() const { return m_content; }
    int screenWidth() const { return m_screenW; }
    int screenHeight() const { return m_screenH; }

    // Builds the battle's start in a fresh world whose data folder is a folder of the
    // replay's own. Throws ReplayError when the recorded progress does not fit the catalogue.
    void start(engine::World& world, const Catalogue& catalogue);
    // The next frame's input and length, its clicks queued on the world; false at the end.
    // Throws ReplayError when a recorded click finds nothing to press: the battle has gone
    // another way than the recorded one.
    bool next(engine::World& world, engine::Input& input, float& dt);

    uint64_t endFrame() const { return m_endFrame; }
    const nlohmann::json& recordedDump() const { return m_dump; }
    nlohmann::json finalDump(engine::World& world) const { return replayDump(world, m_firstLog); }

private:
    nlohmann::json m_replay, m_dump;
    std::string m_content;
    int m_screenW = 1080, m_screenH = 1920;
    uint64_t m_frame = 0, m_endFrame = 0;
    size_t m_firstLog = 0;
    size_t m_step = 0, m_stepUsed = 0, m_input = 0;
    engine::Vec2 m_pointer{0, 0};
};

// Where two dumps differ, as "path: recorded -> replayed" lines, at most `max` of them.
std::vector<std::string> dumpDifferences(const nlohmann::json& recorded,
                                         const nlohmann::json& replayed, size_t max = 10);

}  // namespace tools
