// The game from its command line:
// - a script from start-up to the menu: the dump shows the menu scene and the game master's
//   first-start progress, and no save file exists yet; a save asked for in the last frame is on
//   disk when the game has gone, and told
// - the shipped catalogue starts; a broken one stops the start with the message naming it
// - save show / save check on a good and a bad file
// - --battle enters a level with a party straight from the command line
// - wrong flags, sizes, levels and parties are refused with a clear message and exit status 2;
//   --headless without a script says what it wants; no display: no silent run
// - a data folder that cannot be written is told at start (log line, notice on screen)
// - a save whose hero name is not UTF-8 is refused and kept; the game starts afresh and its
//   dump is JSON
// - content check lists warnings (status 0) and errors (status 1)
// - the first window run writes the player's settings with their defaults; a damaged settings
//   file is set aside with a message
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "state/save/Nrbf.h"
#include "state/save/SaveFile.h"
#include "support/TestWorld.h"

#ifdef TRIAD_BIN
namespace {

// `status` is the exit status, or -1 when the command did not end by exiting; `out` and `err` hold
// the two output streams apart.
struct TriadRun {
    int status = 0;
    std::string out, err;
};

// Runs the game binary with `args`; arguments are ours, quoted, never from outside input.
TriadRun runTriad(const std::string& args, const std::string& dir,
                  const std::string& env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy") {
    // popen gives back standard output alone, so standard error goes through a file in `dir`,
    // which must exist already.
    std::string errFile = dir + "/stderr.txt";
    // `env` and `args` reach the shell as they are, so callers quote the paths inside `args`, and
    // `env` may hold a whole command to put in front of the binary as well as variables.
    std::string cmd = env + " '" + TRIAD_BIN + "' " + args + " 2>'" + errFile + "'";
    TriadRun r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // Waits for the process to end, so the error file is complete when it is read below.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream e(errFile);
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    return r;
}

}  // namespace

TEST(App, ScriptFromStartUpToTheMenuDumpsTheGameMaster) {
    testing_support::TempDir dir;
    // The unnamed stream is closed at the end of the statement, so the script is on disk before
    // the game is started. The other tests that write their files this way rely on the same thing.
    std::ofstream(dir.file("run.txt")) << "wait 4\ndump\n";
    TriadRun r = runTriad(
        "--headless --data-dir '" + dir.file("data") + "' --script '" + dir.file("run.txt") + "'",
        dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    auto dump = nlohmann::json::parse(r.out);
    EXPECT_EQ(dump["scene"], "MENU");
    const auto& gm = dump["gameMaster"];
    EXPECT_EQ(gm["coins"], 15);
    EXPECT_EQ(gm["inventory"][0], 1);
    EXPECT_EQ(gm["inventory"][1], 2);
    EXPECT_EQ(gm["levelsEXP"][4], 1750);
    EXPECT_EQ(gm["languageSaved"], false);
    // Compared with the game's own count of heroes, and that count only with a lower bound, so the
    // catalogue can gain heroes without breaking the test.
    EXPECT_EQ(gm["charData"].size(), gm["heroes"].get<size_t>());
    EXPECT_GE(gm["heroes"].get<int>(), 12);
    // Index 2 is available and index 3 is not, which pins where a new game's set of heroes ends.
    EXPECT_EQ(gm["isDisponible"][2], true);
    EXPECT_EQ(gm["isDisponible"][3], false);
    EXPECT_FALSE(std::filesystem::exists(dir.file("data/data.dat")));
}

TEST(App, TheLastSaveIsOnDiskAndToldWhenTheGameEnds) {
    testing_support::TempDir dir;
    // Choosing the language saves; the script ends in that very frame.
    std::ofstream(dir.file("run.txt")) << "wait 4\nclick setLanguageButton_1\n";
    TriadRun r = runTriad(
        "--headless --data-dir '" + dir.file("data") + "' --script '" + dir.file("run.txt") + "'",
        dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // The message is looked for on standard error; standard output is not examined here.
    EXPECT_NE(r.err.find("Saved."), std::string::npos) << r.err;
    DatosAGuardar back;
    std::string reason;
    // The file is read back with the game's own loader, so this covers a complete, loadable save
    // and not merely a file that exists.
    ASSERT_EQ(loadSaveFile(dir.file("data") + "/data.dat", back, reason), LoadResult::Loaded)
        << reason;
    EXPECT_TRUE(back.languageSaved);
    EXPECT_EQ(back.languageSelection, 1);
}

TEST(App, ABrokenCatalogueStopsTheStartWithItsMessage) {
    testing_support::TempDir dir;
    // The damage is done to a copy, so the shipped content stays whole for the other tests.
    std::filesystem::copy(TRIAD_SOURCE_CONTENT, dir.file("content"),
                          std::filesystem::copy_options::recursive);
    std::string heroes = dir.file("content/heroes.json");
    std::ifstream in(heroes);
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = nlohmann::json::parse(ss.str());
    // Entry 0 of the list is the one the message calls hero 1, while the spell's place in the
    // message, 2, is the index used here.
    j[0]["spellID"][2] = 999;
    // Opening the file for writing empties it, which is harmless only because the whole text has
    // been read and parsed by now.
    std::ofstream(heroes) << j.dump(2);
    std::ofstream(dir.file("run.txt")) << "frames 1\n";
    TriadRun r = runTriad("--headless --content '" + dir.file("content") + "' --data-dir '" +
                              dir.file("data") + "' --script '" + dir.file("run.txt") + "'",
                          dir.path());
    // 1 is the status of a start that failed; a command line that is refused gives 2, as
    // BadCommandLinesAreRefused expects.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("heroes.json: hero 1"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("spellID[2] = 999 names no spell"), std::string::npos) << r.err;
}

TEST(App, BattleEntersTheLevelWithTheParty) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("run.txt")) << "wait 1\ndump\n";
    // The party is given out of numerical order, so a game that sorted it, or fell back on 1, 2,
    // 3, would fail the checks below.
    TriadRun r = runTriad("--headless --battle 2 --party 3,1,2 --data-dir '" + dir.file("data") +
                              "' --script '" + dir.file("run.txt") + "'",
                          dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    auto dump = nlohmann::json::parse(r.out);
    EXPECT_EQ(dump["scene"], "MAIN");
    EXPECT_EQ(dump["gameMaster"]["indexLevel"], 2);
    EXPECT_EQ(dump["gameMaster"]["heroSelected"], (nlohmann::json{3, 1, 2}));
    // The battle's own list must start with the first hero named, which shows that the order got
    // past the game master and into the scene.
    EXPECT_EQ(dump["battle"]["charBoardList"][0], 3);
}

TEST(App, SaveToolsShowAndCheckFiles) {
    testing_support::TempDir dir;
    DatosAGuardar d;
    d.gold = 321;
    d.inventory.assign(15, 0);
    d.artifacts.assign(3, 0);
    d.charData.emplace_back("Bram", 1, 2, 10, 1, 3, 4, 4, 1, 2, true);
    d.isDisponible = {true, false};
    // The good file comes from the game's own writer, so the tools are tried on the format that
    // the game saves.
    auto bytes = writeDatosAGuardar(d);
    std::ofstream(dir.file("data.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    std::ofstream(dir.file("bad.dat")) << "garbage";

    // `save show` finds data.dat through the data folder, while `save check` below is given the
    // file's path, so both ways of naming a save are covered.
    TriadRun show = runTriad("save show --data-dir '" + dir.path() + "'", dir.path());
    ASSERT_EQ(show.status, 0) << show.err;
    auto j = nlohmann::json::parse(show.out);
    EXPECT_EQ(j["gold"], 321);
    EXPECT_EQ(j["charData"][0]["name"], "Bram");

    TriadRun good = runTriad("save check '" + dir.file("data.dat") + "'", dir.path());
    EXPECT_EQ(good.status, 0) << good.err;
    TriadRun bad = runTriad("save check '" + dir.file("bad.dat") + "'", dir.path());
    // Any failing status will do here; the text on standard error is what tells a refused save
    // from another failure.
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.err.find("does not load"), std::string::npos) << bad.err;
}

TEST(App, BadCommandLinesAreRefused) {
    testing_support::TempDir dir;
    // `message` is a fragment that must occur in standard error. The fragments about levels stop
    // at "0 to " because the last level depends on the catalogue. /dev/null serves as an empty
    // script, so that the missing script is not what gets refused. The level 99999999999999999999
    // is larger than a 64-bit integer can hold, so it covers a number that cannot be converted as
    // well as one out of range.
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"--headless --screen 10x", "--screen wants WIDTHxHEIGHT"},
        {"--headless --script /dev/null --window 540", "--window wants WIDTHxHEIGHT"},
        {"--headless --script /dev/null --language klingon", "--language knows only pseudo"},
        {"--headless --script /dev/null --services remote", "--services"},
        {"--headless --fps 0", "--fps"},
        {"--bogus", "--bogus"},
        {"--headless --script /dev/null --scene NOPE", "--scene names no scene"},
        {"--script x.txt", "--script runs only with --headless"},
        {"--headless",
         "--headless wants a script: --script FILE, or --script - to read "
         "commands from standard input"},
        {"--headless --script /dev/null --battle 999 --party 1,2,3",
         "--battle 999 names no level (the catalogue has levels 0 to "},
        {"--headless --script /dev/null --battle -1 --party 1,2,3",
         "--battle -1 names no level (the catalogue has levels 0 to "},
        {"--headless --script /dev/null --battle 99999999999999999999 --party 1,2,3",
         "--battle 99999999999999999999 names no level"},
        {"--headless --script /dev/null --battle 0 --party 1,2", "--party wants three hero ids"},
        {"--headless --script /dev/null --battle 0 --party 1,1,2", "hero 1 is named twice"},
        {"--headless --script /dev/null --battle 0 --party 1,2,98",
         "hero 98 is not in the catalogue"},
        {"--headless --battle 0", "--party"},
        {"--headless --script /dev/null --scene MAIN", "use --battle LEVEL --party A,B,C"},
    };
    // The checks in the loop do not stop the test, so one run shows each command line that fails,
    // named by its arguments.
    for (const auto& c : cases) {
        TriadRun r = runTriad(c.args, dir.path());
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
}
TEST(App, WindowRunWritesDefaultSettingsAndSetsADamagedFileAside) {
    testing_support::TempDir dir;
    // The window runs until the awaited files are there (or ten seconds), then is stopped.
    auto window = [&](std::vector<std::string> awaited) {
        // The shell condition is put together without its last bracket, which the command adds:
        // two files give [ -s 'a' ] && [ -s 'b' and then the closing " ]". The -s test wants a
        // file that is not empty, so one just created does not count yet.
        std::string test;
        for (const auto& f : awaited)
            test += (test.empty() ? "[ -s '" : " ] && [ -s '") + dir.file(f) + "'";
        // The game runs in the background while the shell looks up to 100 times, 0.1 s apart. The
        // final wait lets the game finish after the signal, so its standard error is complete when
        // it is read.
        std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + TRIAD_BIN +
                          "' --data-dir '" + dir.path() + "' --window 180x320 2>'" +
                          dir.file("stderr.txt") + "' & pid=$!; for i in $(seq 100); do " + test +
                          " ] && break; sleep 0.1; done; kill -TERM $pid; wait $pid";
        // Only a shell that could not be started fails here. The window is ended by a signal, so
        // the status of the command says nothing about the test.
        EXPECT_NE(std::system(cmd.c_str()), -1);
        std::ifstream f(dir.file("stderr.txt"));
        return std::string((std::istreambuf_iterator<char>(f)), {});
    };
    window({"settings.json"});
    std::ifstream f(dir.file("settings.json"));
    // Parsed without exceptions, so a missing or half-written file fails the assertion below
    // instead of throwing out of the test.
    nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["frameCap"], 0);

    // Moved out of the way, so the later check for settings.json cannot be met by the file of the
    // first run.
    std::filesystem::rename(dir.file("settings.json"), dir.file("old.json"));
    std::ofstream(dir.file("broken.json")) << "{broken";
    // Put in place whole, so the run does not see it half written.
    std::filesystem::rename(dir.file("broken.json"), dir.file("settings.json"));
    // Both files are awaited: the broken settings.json is there and not empty from the start, so
    // waiting for it alone would stop the game at once, and waiting for the damaged copy alone
    // could stop it before the defaults are written.
    std::string err = window({"settings.json.damaged", "settings.json"});
    EXPECT_NE(err.find("settings.json is not JSON; set aside as"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("settings.json.damaged")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("settings.json")));  // the defaults again
}

TEST(App, NoDisplayIsSaidRatherThanRunSilently) {
    // The video driver left unset, or set to nothing; a game that ran on would be stopped.
    for (const char* driver : {"-u SDL_VIDEODRIVER", "SDL_VIDEODRIVER="}) {
        // Names the driver setting in a failure's message, since both rounds share the same
        // checks.
        SCOPED_TRACE(driver);
        testing_support::TempDir dir;
        // The third argument replaces the dummy drivers that the other runs get. It runs the
        // binary under `timeout`, which reports 124 when the 30 seconds are up, so a game that ran
        // on fails the check for status 1 instead of hanging the test.
        TriadRun r =
            runTriad("--data-dir '" + dir.path() + "' </dev/null", dir.path(),
                     std::string("timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY ") + driver);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("triad: no window can open here (no display was found"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("run it with --headless --script FILE"), std::string::npos) << r.err;
    }
}

TEST(App, AnUnwritableDataFolderIsToldAtStart) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("s.txt")) << "frames 2\ndump\n";
    // The kernel provides /proc and lets no one make folders in it, so this fails even for root,
    // for whom a folder with its write permission removed would still be writable.
    const std::string folder = "/proc/triad-cannot-write-here";
    TriadRun r = runTriad("--headless --battle 0 --party 1,2,3 --data-dir " + folder +
                              " --script '" + dir.file("s.txt") + "'",
                          dir.path());
    // The folder is no reason to stop: the game must run its script to the end and only tell the
    // player.
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string line = "The data folder " + folder + " cannot be written";
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    auto d = nlohmann::json::parse(r.out);
    ASSERT_FALSE(d["log"].empty());
    // The line must be the first of the log, ahead of whatever the battle adds, and only its start
    // is compared, so a reason may follow.
    EXPECT_TRUE(d["log"][0].get<std::string>().starts_with(line)) << d["log"];
    // The player's notice has its own wording, which leaves out the path and says what is at
    // stake.
    EXPECT_EQ(d["ui"]["notice"]["text"],
              "The save folder cannot be written: progress will be lost when the game closes.");
}

TEST(App, ASaveWithANameThatIsNotTextIsKeptAndTheGameStartsAfresh) {
    testing_support::TempDir dir;
    DatosAGuardar d;
    d.gold = 99;
    d.inventory.assign(15, 0);
    d.artifacts.assign(3, 0);
    // The bytes FF and FE occur in no UTF-8 text. The rest of the save is filled in as usual, so
    // the name is what gets it refused.
    d.charData.emplace_back("Br\xFF\xFEm", 1, 2, 10, 1, 3, 4, 4, 1, 2, true);
    d.isDisponible = {true};
    auto bytes = writeDatosAGuardar(d);
    std::ofstream(dir.file("data.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    std::ofstream(dir.file("s.txt")) << "wait 1\ndump\n";

    // Run before the game, while the file is still in its place; the check must leave it there for
    // the game to find.
    TriadRun check = runTriad("save check '" + dir.file("data.dat") + "'", dir.path());
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.err.find("is not valid UTF-8"), std::string::npos) << check.err;

    TriadRun r = runTriad("--headless --battle 0 --party 1,2,3 --data-dir '" + dir.path() +
                              "' --script '" + dir.file("s.txt") + "'",
                          dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // That the dump parses is itself part of the test: the raw bytes of the name in it would make
    // it invalid JSON.
    auto j = nlohmann::json::parse(r.out);
    // 15 coins are a new game's, as in the first test; the 99 of the refused save must not come
    // through.
    EXPECT_EQ(j["gameMaster"]["coins"], 15);
    bool told = false;
    // Both fragments have to stand in the same log line, so the reason and the copy are told
    // together.
    for (const auto& l : j["log"])
        told = told || (l.get<std::string>().find("is not valid UTF-8") != std::string::npos &&
                        l.get<std::string>().find("kept a copy as") != std::string::npos);
    EXPECT_TRUE(told) << j["log"];
    EXPECT_TRUE(std::filesystem::exists(dir.file("data.dat.damaged")));
}

TEST(App, ContentCheckListsWarningsAndFailsOnErrorsOnly) {
    testing_support::TempDir dir;
    // The shipped words the same in both languages are names (and a symbol), listed as such.
    TriadRun shipped = runTriad("content check", dir.path());
    EXPECT_EQ(shipped.status, 0) << shipped.out << shipped.err;
    // The whole output is compared, so a single new warning about the shipped content fails the
    // test.
    EXPECT_EQ(shipped.out, std::string(TRIAD_SOURCE_CONTENT) + ": 0 errors, 0 warnings\n");

    const std::string cat = dir.file("cat");
    std::filesystem::copy(std::string(TRIAD_TEST_DIR) + "/fixtures/catalogue", cat,
                          std::filesystem::copy_options::recursive);
    auto list = nlohmann::json::parse(std::ifstream(cat + "/words.json"));
    // Entry 3 is the word O4, whose English text in the fixture is "O4 text". Only its Spanish
    // text changes, so exactly one warning is expected.
    list[3]["es"] = list[3]["en"];
    std::ofstream(cat + "/words.json") << list.dump();
    TriadRun warned = runTriad("content check '" + cat + "'", dir.path());
    EXPECT_EQ(warned.status, 0);
    EXPECT_EQ(warned.out, "warning: " + cat +
                              "/words.json: word \"O4\": the Spanish text is the English one: \"O4 "
                              "text\"\n" +
                              cat + ": 0 errors, 1 warning\n");

    // A word with no text fails the check, though the game runs with it and says so once at
    // start.
    list[3]["es"] = "";
    // With the Spanish text empty the two languages differ again, so the warning goes and only the
    // error is left.
    std::ofstream(cat + "/words.json") << list.dump();
    TriadRun missing = runTriad("content check '" + cat + "'", dir.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "error: " + cat +
                               "/words.json: word \"O4\": es has no text: it shows \"empty\" in "
                               "es\n" +
                               cat + ": 1 error, 0 warnings\n");
    std::ofstream(dir.file("s.txt")) << "frames 1\ndump\n";
    TriadRun game = runTriad("--headless --content '" + cat + "' --data-dir '" + dir.path() +
                                 "' --script '" + dir.file("s.txt") + "'",
                             dir.path());
    ASSERT_EQ(game.status, 0) << game.err;
    // The game gives the check's message word for word behind "content: ", as the first line of
    // its log.
    EXPECT_EQ(
        nlohmann::json::parse(game.out)["log"][0],
        "content: " + cat + "/words.json: word \"O4\": es has no text: it shows \"empty\" in es");

    // The empty word from the step before is still in place, so the levels file that cannot be
    // parsed makes the second of the two errors counted below.
    std::ofstream(cat + "/levels.json") << "[";
    TriadRun broken = runTriad("content check '" + cat + "'", dir.path());
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.out.find("error: " + cat + "/levels.json: not valid JSON"), std::string::npos)
        << broken.out;
    EXPECT_TRUE(broken.out.ends_with(cat + ": 2 errors, 0 warnings\n")) << broken.out;
}

TEST(App, ContentCheckReportsAMissingSpanishWordAndAnOverlongCaption) {
    testing_support::TempDir dir;
    const std::string cat = dir.file("cat");
    std::filesystem::copy(std::string(TRIAD_TEST_DIR) + "/fixtures/catalogue", cat,
                          std::filesystem::copy_options::recursive);
    auto list = nlohmann::json::parse(std::ifstream(cat + "/words.json"));
    for (auto& w : list) {
        // The key is taken out altogether, where the test before this one left an empty text; both
        // must give the same message.
        if (w["name"] == "O2") w.erase("es");
        // The battle's "Move" tab, in English far too long for it.
        if (w["name"] == "O1") w["en"] = "Move with the greatest care across the whole board";
    }
    std::ofstream(cat + "/words.json") << list.dump();
    TriadRun r = runTriad("content check '" + cat + "'", dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("error: " + cat +
                         "/words.json: word \"O2\": es has no text: it shows \"empty\" in es\n"),
              std::string::npos)
        << r.out;
    // The fragment ends before the measured sizes, which depend on the font. 1080x1920 is the
    // first size tried, so the overflow is named there.
    EXPECT_NE(
        r.out.find(
            "error: MAIN at 1080x1920, canvasHUD: label textActionMove in English: \"Move with "
            "the greatest care across the whole board\" takes "),
        std::string::npos)
        << r.out;
    // The Spanish text of O1 was not touched, so a line about Spanish would mean that a label was
    // measured in the wrong language.
    EXPECT_EQ(r.out.find("in Spanish"), std::string::npos) << r.out;
    // One error is the missing word and one the caption. The count also shows that the caption,
    // too long at the other sizes as well, is not told again for them.
    EXPECT_TRUE(r.out.ends_with(cat + ": 2 errors, 0 warnings\n")) << r.out;
}
#endif
