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
#include <optional>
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

// The account name of whoever runs the game; empty when the system knows none. A browser has
// no account: emscripten gives every page the same made-up user, in getpwuid and in $USER.
std::string systemUserName() {
#ifdef __EMSCRIPTEN__
    return "";
#else
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) return pw->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
#endif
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

// The command line's values as given, before any is checked.
struct Flags {
    bool headless = false;
    std::string script, dataDir, contentDir, screen = "1080x1920", window = "540x960",
                                             scene = "SPLASH";
    uint64_t seed = 0;
    bool seedGiven = false;
    int fps = 60;
    // Taken as text and checked against the catalogue, so a wrong value is answered with the
    // levels there are.
    std::string battleText;
    std::string services;
    std::string partyText;
    std::string saveFile;  // save show / save check
    std::string checkDir;  // content check
    int checkSeeds = 0, checkJobs = 1;
};

// The command line: the game's flags, its subcommands and the tools' own, set up in the order
// --help lists them.
struct CommandLine {
    CLI::App app{"Triad Tactics: a turn-based tactics game"};
    Flags flags;
    CLI::App* show = nullptr;
    CLI::App* check = nullptr;
    CLI::App* contentCheck = nullptr;
    std::optional<SimulateCommand> simulate;
    std::optional<ReplayCommand> replay;
    std::optional<RecordOption> record;
    std::optional<LanguageOption> language;
    std::optional<BenchOption> bench;

    CommandLine();
    // The exit status when the line is not one the game takes (or asked for help); nothing
    // when the game goes on.
    std::optional<int> parse(int argc, char** argv);
    // A bench replays a script as a headless run does: the same seed, the scripted services.
    bool automated() const { return flags.headless || bench->chosen(); }
};

CommandLine::CommandLine() {
    Flags& f = flags;
    app.set_help_flag("-h,--help", "Show this help and exit");
    app.add_flag("--headless", f.headless, "Run without a window (tests, automation, benchmarks)");
    app.add_option("--script", f.script,
                   "Automation script to run headless ('-' reads standard input)");
    app.add_option_function<uint64_t>(
        "--seed",
        [&f](uint64_t s) {
            f.seed = s;
            f.seedGiven = true;
        },
        "Seed of the random generator");
    app.add_option("--data-dir", f.dataDir, "Folder that holds the save file");
    app.add_option("--content", f.contentDir,
                   "Catalogue folder to load instead of the shipped one");
    app.add_option("--fps", f.fps, "Frames per second of game time in headless runs")
        ->check(CLI::Range(1, 1000));
    app.add_option("--screen", f.screen, "Screen size WxH of headless runs");
    app.add_option("--window", f.window, "Window size WxH");
    app.add_option("--scene", f.scene, "Scene to start with (SPLASH, MENU, GALLERY)");
    app.add_option("--services", f.services,
                   "The games-service and advertising clients: local or scripted (default: "
                   "local with a window, scripted headless)")
        ->check(CLI::IsMember({"local", "scripted"}));
    auto* battleOpt =
        app.add_option("--battle", f.battleText, "Enter the battle of this level index directly");
    app.add_option("--party", f.partyText, "The party for --battle: three hero ids, A,B,C")
        ->needs(battleOpt);
    battleOpt->needs("--party");

    auto* save = app.add_subcommand("save", "Inspect a save file");
    show = save->add_subcommand("show", "Print a save file as JSON (default: the player's)");
    show->add_option("FILE", f.saveFile, "Save file");
    check = save->add_subcommand("check", "Say whether a save file loads, and why not");
    check->add_option("FILE", f.saveFile, "Save file")->required();
    save->require_subcommand(1);
    // The game's own options (--data-dir) may follow the subcommands.
    for (auto* sub : {save, show, check}) sub->fallthrough();
    simulate.emplace(app);
    replay.emplace(app);
    record.emplace(app);
    language.emplace(app);
    bench.emplace(app);

    auto* content = app.add_subcommand("content", "Check a catalogue");
    contentCheck =
        content->add_subcommand("check", "List a catalogue's errors and warnings; fails on errors");
    contentCheck->add_option("DIR", f.checkDir, "Catalogue folder (default: the shipped one)");
    contentCheck
        ->add_option("--campaigns", f.checkSeeds,
                     "Also play this many campaigns and warn where a level's stored "
                     "recommendedLevel is off the simulated one")
        ->check(CLI::Range(1, 100000));
    contentCheck->add_option("--jobs", f.checkJobs, "Worker processes for --campaigns")
        ->check(CLI::Range(1, 256));
    content->require_subcommand(1);
    for (auto* sub : {content, contentCheck}) sub->fallthrough();
}

std::optional<int> CommandLine::parse(int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    return std::nullopt;
}

// A tool's subcommand, when one was chosen: its exit status. Gives the data folder its default
// (a bench's own, after its flags are checked).
std::optional<int> runTool(CommandLine& cl, const char* argv0) {
    Flags& f = cl.flags;
    if (cl.simulate->chosen()) return cl.simulate->run({f.contentDir, f.dataDir, argv0});
    if (cl.replay->chosen()) return cl.replay->run({f.contentDir, f.dataDir, argv0});
    if (cl.bench->chosen()) {
        if (f.headless || !f.script.empty()) {
            std::cerr << "triad: --bench plays its own script; leave out --headless and --script\n";
            return 2;
        }
        f.dataDir = cl.bench->dataFolder(f.dataDir);
    }
    if (f.dataDir.empty()) f.dataDir = defaultDataFolder();

    if (*cl.show)
        return saveShow(f.saveFile.empty() ? f.dataDir + "/data.dat" : f.saveFile, std::cout,
                        std::cerr);
    if (*cl.check) return saveCheck(f.saveFile, std::cout, std::cerr);
    if (*cl.contentCheck) {
        if (f.checkDir.empty())
            f.checkDir = f.contentDir.empty() ? findContentDir(argv0) : f.contentDir;
        return tools::contentCheck(f.checkDir, std::cout, f.checkSeeds, f.checkJobs);
    }
    return std::nullopt;
}

struct Sizes {
    int screenW = 0, screenH = 0, windowW = 0, windowH = 0;
};

// The values of a game run that need no catalogue, and whether a window can open: the exit
// status with the reason told, or nothing when they are good.
std::optional<int> check(const CommandLine& cl, Sizes& sizes) {
    const Flags& f = cl.flags;
    if (!parseSize(f.screen, sizes.screenW, sizes.screenH)) {
        std::cerr << "triad: --screen wants WIDTHxHEIGHT (for example 1080x1920), not \""
                  << f.screen << "\"\n";
        return 2;
    }
    if (!parseSize(f.window, sizes.windowW, sizes.windowH)) {
        std::cerr << "triad: --window wants WIDTHxHEIGHT (for example 540x960), not \"" << f.window
                  << "\"\n";
        return 2;
    }
    if (!f.script.empty() && !f.headless) {
        std::cerr << "triad: --script runs only with --headless\n";
        return 2;
    }
    if (f.headless && f.script.empty()) {
        std::cerr << "triad: --headless wants a script: --script FILE, or --script - to read "
                     "commands from standard input\n";
        return 2;
    }
    if (!cl.automated()) {
        std::string why = noWindowReason();
        if (!why.empty()) {
            std::cerr << "triad: no window can open here (" << why
                      << "); to play without one, run it with --headless --script FILE (see "
                         "docs/automation.md)\n";
            return 1;
        }
    }
    return std::nullopt;
}

// The catalogue of a game run, in the language of --language: the exit status with the reason
// told, or nothing when it loaded.
std::optional<int> loadContent(CommandLine& cl, const char* argv0, Catalogue& catalogue) {
    Flags& f = cl.flags;
    if (f.contentDir.empty()) f.contentDir = findContentDir(argv0);
    try {
        catalogue = loadCatalogue(f.contentDir);
    } catch (const ContentError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    if (std::string error = cl.language->apply(catalogue); !error.empty()) {
        std::cerr << "triad: " << error << "\n";
        return 2;
    }
    return std::nullopt;
}

// The world of a game run, up to its first scene chosen (f.scene); the battle's level and party
// are checked against the catalogue. The exit status with the reason told, or nothing when the
// world is ready.
std::optional<int> build(CommandLine& cl, const Catalogue& catalogue, engine::World& world,
                         PlayerSettings& settings) {
    Flags& f = cl.flags;
    if (f.seedGiven)
        world.random.reseed(f.seed);
    else if (!cl.automated())
        world.random.reseed(uint64_t(SDL_GetPerformanceCounter()));
    // Headless runs without --seed keep the default seed, so they replay the same way.
    world.platform.dataFolder = f.dataDir;
    // What loads but is not whole (a word with no text shows "empty"), told once at start.
    for (const std::string& w : catalogue.warnings) world.log.write("content: " + w);
    // Headless runs are tests and automation: they touch no profile unless asked to.
    world.platform.services = !f.services.empty() ? f.services
                              : cl.automated()    ? "scripted"
                                                  : "local";
    std::vector<std::string> warnings;
    settings = loadPlayerSettings(f.dataDir, &warnings);
    for (const auto& w : warnings) world.log.write(w);
    world.platform.playerName =
        settings.playerName.empty() ? systemUserName() : settings.playerName;
    // The volumes, text size, motion and frame cap from the first frame on (the splash).
    applyPlayerSettings(settings, world.presentation);
    scenes::registerScenes(world, catalogue);
    // Found now rather than at the first save, which may be far into the game.
    if (std::string why = checkSaveFolder(f.dataDir); !why.empty()) {
        world.platform.dataFolderError = why;
        world.log.write(
            fmt::format("The data folder {} cannot be written ({}); progress will not "
                        "be saved.",
                        f.dataDir, why));
    }
    if (!f.battleText.empty()) {
        int battleLevel = -1;
        std::vector<int> party;
        std::string error = parseLevel(catalogue, f.battleText, battleLevel);
        if (error.empty()) error = parseParty(f.partyText, party);
        if (error.empty()) error = checkParty(catalogue, party);
        if (!error.empty()) {
            std::cerr << "triad: " << error << "\n";
            return 2;
        }
        scenes::registerBattleLaunch(world, catalogue, battleLevel, party);
        f.scene = "BATTLE";
    } else if (f.scene == "MAIN" || f.scene == "BATTLE") {
        std::cerr
            << "triad: the battle needs a level and a party: use --battle LEVEL --party A,B,C\n";
        return 2;
    }
    if (!world.hasScene(f.scene)) {
        std::cerr << "triad: --scene names no scene: \"" << f.scene << "\"\n";
        return 2;
    }
    return std::nullopt;
}

// Starts the first scene and hands the world to the front end until the game ends; its exit
// status.
int play(CommandLine& cl, const Sizes& sizes, const Catalogue& catalogue, engine::World& world,
         const PlayerSettings& settings) {
    const Flags& f = cl.flags;
    engine::FrameObserver* recorder = cl.record->attach(world, catalogue);
    world.loadSceneNow(f.scene);

    int status = 0;
    if (cl.bench->chosen()) {
        status = cl.bench->run(world, f.contentDir, f.fps, sizes.screenW, sizes.screenH);
    } else if (f.headless) {
        front::HeadlessOptions opt;
        opt.contentDir = f.contentDir;
        opt.scriptPath = f.script;
        opt.fps = f.fps;
        opt.screenW = sizes.screenW;
        opt.screenH = sizes.screenH;
        opt.out = &std::cout;
        opt.err = &std::cerr;
        opt.observer = recorder;
        status = front::runHeadless(world, opt);
    } else {
#ifdef __EMSCRIPTEN__
        (void)settings;
        front::WebOptions web;
        web.contentDir = f.contentDir;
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
        opt.contentDir = f.contentDir;
        opt.windowW = sizes.windowW;
        opt.windowH = sizes.windowH;
        // The first window run writes the defaults, so a player finds the file to change.
        if (!engine::fileExists(playerSettingsPath(f.dataDir)) && engine::makeFolders(f.dataDir)) {
            std::string error;
            if (!savePlayerSettings(f.dataDir, settings, &error))
                world.log.write("settings: " + error);
        }
        opt.observer = recorder;
        status = front::runSdl(world, opt);
#endif
    }
    cl.record->finish(world);
    // The last save reaches the disk before the game goes, and its outcome is told: a save that
    // failed at the end would otherwise go unsaid.
    if (RUK_GameMaster::gameMaster) RUK_GameMaster::gameMaster->flushSaves();
    return status;
}

// Parse, then a tool's subcommand or the game: check, load, build, play.
int run(int argc, char** argv) {
    CommandLine cl;
    if (std::optional<int> status = cl.parse(argc, argv)) return *status;
    if (std::optional<int> status = runTool(cl, argv[0])) return *status;
    Sizes sizes;
    if (std::optional<int> status = check(cl, sizes)) return *status;
#ifdef __EMSCRIPTEN__
    // The browser runs the frames after this function has returned; these outlive it.
    static Catalogue catalogue;
#else
    Catalogue catalogue;
#endif
    if (std::optional<int> status = loadContent(cl, argv[0], catalogue)) return *status;
#ifdef __EMSCRIPTEN__
    static engine::World world;
#else
    engine::World world;
#endif
    PlayerSettings settings;
    if (std::optional<int> status = build(cl, catalogue, world, settings)) return *status;
    return play(cl, sizes, catalogue, world, settings);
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
