// The game's entry point: reads the command line, loads the catalogue, picks the front end and
// starts the first scene.
#include <SDL.h>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "ToolCommands.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "front/headless/Headless.h"
#include "front/sdl/SdlFront.h"
#ifdef __EMSCRIPTEN__
#include "front/web/WebFront.h"
#endif
#include "scenes/Scenes.h"
#include "state/PlayerSettings.h"
#include "state/RUK_GameMaster.h"
#include "state/catalogue/Catalogue.h"
#include "state/save/SaveFile.h"
#include "state/save/SaveTool.h"
#include "tools/ContentCheck.h"
#include "tools/FrameKinds.h"

namespace {

bool parseSize(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3) return false;
    if ((x != 'x' && x != 'X') || a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    w = a;
    h = b;
    return true;
}

std::string defaultDataFolder() {
    char* p = SDL_GetPrefPath("TriadTactics", "TriadTactics");
    if (!p) return ".";
    std::string s(p);
    SDL_free(p);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// The account name of whoever runs the game; empty when the system knows none.
std::string systemUserName() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) return pw->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

// "1,2,3" -> {1, 2, 3}.
std::string parseParty(const std::string& text, std::vector<int>& party) {
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        char* end = nullptr;
        long v = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || v < 1 || v > 99)
            return "--party wants three hero ids such as 1,2,3, not \"" + text + "\"";
        party.push_back(int(v));
    }
    if (party.size() != 3)
        return "--party wants three hero ids such as 1,2,3, not \"" + text + "\"";
    return "";
}

// A level index of the catalogue, from the text of --battle.
std::string parseLevel(const Catalogue& c, const std::string& text, int& level) {
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || v < 0 ||
        v >= (long long)c.levelsData.size())
        return fmt::format("--battle {} names no level (the catalogue has levels 0 to {})", text,
                           c.levelsData.size() - 1);
    level = int(v);
    return "";
}

// Why the window front end would have nothing to show on, or "" when a window can open. SDL
// falls back to drivers that draw nowhere when there is no display; a run that asks for one
// of them by SDL_VIDEODRIVER (tests, capture) gets it; set but empty, it asks for none (SDL
// then picks as if it were not set).
std::string noWindowReason() {
    if (const char* asked = SDL_getenv("SDL_VIDEODRIVER"); asked && *asked) return "";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fmt::format("no display was found: {}", SDL_GetError());
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (driver == "offscreen" || driver == "dummy" || driver.empty()) return "no display was found";
    return "";
}

std::string checkParty(const Catalogue& c, const std::vector<int>& party) {
    for (size_t i = 0; i < party.size(); ++i) {
        bool known = false;
        for (const auto& h : c.charList) known = known || h.id == party[i];
        if (!known) return fmt::format("--party: hero {} is not in the catalogue", party[i]);
        for (size_t k = 0; k < i; ++k)
            if (party[k] == party[i])
                return fmt::format("--party: hero {} is named twice", party[i]);
    }
    return "";
}

int run(int argc, char** argv) {
    CLI::App app{"Triad Tactics: a turn-based tactics game"};
    app.set_help_flag("-h,--help", "Show this help and exit");
    bool headless = false;
    std::string script, dataDir, contentDir, screen = "1080x1920", window = "540x960",
                                             scene = "SPLASH";
    uint64_t seed = 0;
    bool seedGiven = false;
    int fps = 60;
    app.add_flag("--headless", headless, "Run without a window (tests, automation, benchmarks)");
    app.add_option("--script", script,
                   "Automation script to run headless ('-' reads standard input)");
    app.add_option_function<uint64_t>(
        "--seed",
        [&](uint64_t s) {
            seed = s;
            seedGiven = true;
        },
        "Seed of the random generator");
    app.add_option("--data-dir", dataDir, "Folder that holds the save file");
    app.add_option("--content", contentDir, "Catalogue folder to load instead of the shipped one");
    app.add_option("--fps", fps, "Frames per second of game time in headless runs")
        ->check(CLI::Range(1, 1000));
    app.add_option("--screen", screen, "Screen size WxH of headless runs");
    app.add_option("--window", window, "Window size WxH");
    app.add_option("--scene", scene, "Scene to start with (SPLASH, MENU, GALLERY)");
    // Taken as text and checked against the catalogue, so a wrong value is answered with the
    // levels there are.
    std::string battleText;
    std::string services;
    app.add_option("--services", services,
                   "The games-service and advertising clients: local or scripted (default: "
                   "local with a window, scripted headless)")
        ->check(CLI::IsMember({"local", "scripted"}));
    std::string partyText;
    auto* battleOpt =
        app.add_option("--battle", battleText, "Enter the battle of this level index directly");
    app.add_option("--party", partyText, "The party for --battle: three hero ids, A,B,C")
        ->needs(battleOpt);
    battleOpt->needs("--party");

    auto* save = app.add_subcommand("save", "Inspect a save file");
    std::string saveFile;
    auto* show = save->add_subcommand("show", "Print a save file as JSON (default: the player's)");
    show->add_option("FILE", saveFile, "Save file");
    auto* check = save->add_subcommand("check", "Say whether a save file loads, and why not");
    check->add_option("FILE", saveFile, "Save file")->required();
    save->require_subcommand(1);
    // The game's own options (--data-dir) may follow the subcommands.
    for (auto* sub : {save, show, check}) sub->fallthrough();
    SimulateCommand simulate(app);
    ReplayCommand replay(app);
    RecordOption record(app);
    LanguageOption language(app);
    BenchOption bench(app);

    auto* content = app.add_subcommand("content", "Check a catalogue");
    std::string checkDir;
    auto* contentCheckCmd =
        content->add_subcommand("check", "List a catalogue's errors and warnings; fails on errors");
    contentCheckCmd->add_option("DIR", checkDir, "Catalogue folder (default: the shipped one)");
    int checkSeeds = 0, checkJobs = 1;
    contentCheckCmd
        ->add_option("--campaigns", checkSeeds,
                     "Also play this many campaigns and warn where a level's stored "
                     "recommendedLevel is off the simulated one")
        ->check(CLI::Range(1, 100000));
    contentCheckCmd->add_option("--jobs", checkJobs, "Worker processes for --campaigns")
        ->check(CLI::Range(1, 256));
    content->require_subcommand(1);
    for (auto* sub : {content, contentCheckCmd}) sub->fallthrough();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    if (simulate.chosen()) return simulate.run({contentDir, dataDir, argv[0]});
    if (replay.chosen()) return replay.run({contentDir, dataDir, argv[0]});
    if (bench.chosen()) {
        if (headless || !script.empty()) {
            std::cerr << "triad: --bench plays its own script; leave out --headless and --script\n";
            return 2;
        }
        dataDir = bench.dataFolder(dataDir);
    }
    if (dataDir.empty()) dataDir = defaultDataFolder();

    if (*show)
        return saveShow(saveFile.empty() ? dataDir + "/data.dat" : saveFile, std::cout, std::cerr);
    if (*check) return saveCheck(saveFile, std::cout, std::cerr);
    if (*contentCheckCmd) {
        if (checkDir.empty()) checkDir = contentDir.empty() ? findContentDir(argv[0]) : contentDir;
        return tools::contentCheck(checkDir, std::cout, checkSeeds, checkJobs);
    }

    int screenW = 0, screenH = 0, windowW = 0, windowH = 0;
    if (!parseSize(screen, screenW, screenH)) {
        std::cerr << "triad: --screen wants WIDTHxHEIGHT (for example 1080x1920), not \"" << screen
                  << "\"\n";
        return 2;
    }
    if (!parseSize(window, windowW, windowH)) {
        std::cerr << "triad: --window wants WIDTHxHEIGHT (for example 540x960), not \"" << window
                  << "\"\n";
        return 2;
    }
    if (!script.empty() && !headless) {
        std::cerr << "triad: --script runs only with --headless\n";
        return 2;
    }
    if (headless && script.empty()) {
        std::cerr << "triad: --headless wants a script: --script FILE, or --script - to read "
                     "commands from standard input\n";
        return 2;
    }
    // A bench replays a script as a headless run does: the same seed, the scripted services.
    const bool automated = headless || bench.chosen();
    if (!automated) {
        std::string why = noWindowReason();
        if (!why.empty()) {
            std::cerr << "triad: no window can open here (" << why
                      << "); to play without one, run it with --headless --script FILE (see "
                         "docs/automation.md)\n";
            return 1;
        }
    }

    if (contentDir.empty()) contentDir = findContentDir(argv[0]);
#ifdef __EMSCRIPTEN__
    // The browser runs the frames after this function has returned; these outlive it.
    static Catalogue catalogue;
#else
    Catalogue catalogue;
#endif
    try {
        catalogue = loadCatalogue(contentDir);
    } catch (const ContentError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    if (std::string error = language.apply(catalogue); !error.empty()) {
        std::cerr << "triad: " << error << "\n";
        return 2;
    }

#ifdef __EMSCRIPTEN__
    static engine::World world;
#else
    engine::World world;
#endif
    if (seedGiven)
        world.random.reseed(seed);
    else if (!automated)
        world.random.reseed(uint64_t(SDL_GetPerformanceCounter()));
    // Headless runs without --seed keep the default seed, so they replay the same way.
    world.platform.dataFolder = dataDir;
    // What loads but is not whole (a word with no text shows "empty"), told once at start.
    for (const std::string& w : catalogue.warnings) world.log.write("content: " + w);
    // Headless runs are tests and automation: they touch no profile unless asked to.
    world.platform.services = !services.empty() ? services : automated ? "scripted" : "local";
    std::vector<std::string> warnings;
    PlayerSettings settings = loadPlayerSettings(dataDir, &warnings);
    for (const auto& w : warnings) world.log.write(w);
    world.platform.playerName =
        settings.playerName.empty() ? systemUserName() : settings.playerName;
    // The volumes, text size, motion and frame cap from the first frame on (the splash).
    applyPlayerSettings(settings, world.presentation);
    scenes::registerScenes(world, catalogue);
    // Found now rather than at the first save, which may be far into the game.
    if (std::string why = checkSaveFolder(dataDir); !why.empty()) {
        world.platform.dataFolderError = why;
        world.log.write(
            fmt::format("The data folder {} cannot be written ({}); progress will not "
                        "be saved.",
                        dataDir, why));
    }
    if (!battleText.empty()) {
        int battleLevel = -1;
        std::vector<int> party;
        std::string error = parseLevel(catalogue, battleText, battleLevel);
        if (error.empty()) error = parseParty(partyText, party);
        if (error.empty()) error = checkParty(catalogue, party);
        if (!error.empty()) {
            std::cerr << "triad: " << error << "\n";
            return 2;
        }
        scenes::registerBattleLaunch(world, catalogue, battleLevel, party);
        scene = "BATTLE";
    } else if (scene == "MAIN" || scene == "BATTLE") {
        std::cerr
            << "triad: the battle needs a level and a party: use --battle LEVEL --party A,B,C\n";
        return 2;
    }
    if (!world.hasScene(scene)) {
        std::cerr << "triad: --scene names no scene: \"" << scene << "\"\n";
        return 2;
    }
    engine::FrameObserver* recorder = record.attach(world, catalogue);
    world.loadSceneNow(scene);

    int status = 0;
    if (bench.chosen()) {
        status = bench.run(world, contentDir, fps, screenW, screenH);
    } else if (headless) {
        front::HeadlessOptions opt;
        opt.contentDir = contentDir;
        opt.scriptPath = script;
        opt.fps = fps;
        opt.screenW = screenW;
        opt.screenH = screenH;
        opt.out = &std::cout;
        opt.err = &std::cerr;
        opt.observer = recorder;
        status = front::runHeadless(world, opt);
    } else {
#ifdef __EMSCRIPTEN__
        front::WebOptions web;
        web.contentDir = contentDir;
        web.language = [] {
            const RUK_GameMaster* gm = RUK_GameMaster::gameMaster;
            return gm && gm->language == Language::es ? "es" : "en";
        };
        // The page's frame times by kind, told as the frame benchmark tells them.
        static tools::FrameKinds kinds;
        web.frameKind = [](const engine::World& w) {
            return std::string(tools::frameKindKey(kinds.classify(w)));
        };
        status = front::runWeb(world, web);
#else
        front::SdlOptions opt;
        opt.contentDir = contentDir;
        opt.windowW = windowW;
        opt.windowH = windowH;
        // The first window run writes the defaults, so a player finds the file to change.
        if (!engine::fileExists(playerSettingsPath(dataDir)) && engine::makeFolders(dataDir)) {
            std::string error;
            if (!savePlayerSettings(dataDir, settings, &error))
                world.log.write("settings: " + error);
        }
        opt.observer = recorder;
        status = front::runSdl(world, opt);
#endif
    }
    record.finish(world);
    // The last save reaches the disk before the game goes, and its outcome is told: a save that
    // failed at the end would otherwise go unsaid.
    if (RUK_GameMaster::gameMaster) RUK_GameMaster::gameMaster->flushSaves();
    return status;
}

}  // namespace

// A failure inside the game (a handler, a sequence) ends it with what failed, not a bare abort.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "triad: " << e.what() << "\n";
        return 1;
    }
}
