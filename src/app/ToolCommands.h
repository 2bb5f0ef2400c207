#pragma once
// The tools' subcommands: `triad simulate` and `triad replay`. main() adds them to its command
// line and, when one was chosen, hands over to it.
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/FrameObserver.h"
#include "engine/World.h"
#include "state/catalogue/Catalogue.h"

namespace tools {
class Recorder;
}

struct ToolContext {
    std::string contentDir;  // --content, or empty for the shipped catalogue
    std::string dataDir;     // --data-dir, or empty
    const char* argv0 = nullptr;
};

class SimulateCommand {
public:
    explicit SimulateCommand(CLI::App& app);
    bool chosen() const { return m_sub->parsed(); }
    int run(const ToolContext& ctx);

private:
    CLI::App* m_sub;
    int runCampaign(const Catalogue& catalogue);

    std::string m_level = "all", m_party = "1,2,3";
    int m_runs = 100, m_jobs = 1, m_heroLevel = 0;
    uint64_t m_seed = 1;
    bool m_json = false;
    std::string m_skills = "armour-intellect", m_shop = "heroes";
    // --campaign
    bool m_campaign = false, m_videos = false;
    int m_seeds = 8, m_maxBattles = 400;
    double m_menuSeconds = 30;
    std::string m_replay = "earlier", m_shard = "1/1", m_plot;
    std::vector<std::string> m_merge;
};

class ReplayCommand {
public:
    explicit ReplayCommand(CLI::App& app);
    bool chosen() const { return m_sub->parsed(); }
    int run(const ToolContext& ctx);

private:
    CLI::App* m_sub;
    std::string m_file;
    bool m_headless = false, m_check = false;
};

// `--record DIR` of a game run: every battle played is saved there as a replay.
class RecordOption {
public:
    explicit RecordOption(CLI::App& app);
    ~RecordOption();
    // After the scenes are registered; the observer to hand to the front end, or nullptr.
    engine::FrameObserver* attach(engine::World& world, const Catalogue& catalogue);
    // After the front end returns: saves a battle still under way and says where each went.
    void finish(engine::World& world);

private:
    std::string m_dir;
    std::unique_ptr<tools::Recorder> m_recorder;
};

// `--bench SCRIPT`: the script played as fast as it goes, every frame drawn and presented on
// the chosen target and timed against a bare frame; a table of each kind of frame's figures.
class BenchOption {
public:
    explicit BenchOption(CLI::App& app);
    bool chosen() const { return !m_script.empty(); }
    const std::string& script() const { return m_script; }
    // A scratch data folder when none was given (a bench never touches the player's files);
    // returns the folder to use.
    std::string dataFolder(const std::string& given);
    // Runs the bench on the world (its first scene loaded); the exit status.
    int run(engine::World& world, const std::string& contentDir, int fps, int screenW, int screenH);
    ~BenchOption();

private:
    std::string m_script, m_front = "headless", m_json, m_frames, m_scratch;
};

// `--language pseudo`: every word lengthened by a third and accented, to try a new screen
// before it is translated.
class LanguageOption {
public:
    explicit LanguageOption(CLI::App& app);
    // Changes the catalogue's words; returns an error text for a value it does not know.
    std::string apply(Catalogue& catalogue) const;

private:
    std::string m_language;
};
