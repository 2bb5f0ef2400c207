// The game from its command line:
// - a script from start-up to the menu: the dump shows the menu scene and the game master's
//   first-start progress, and no save file exists yet
// - the shipped catalogue starts; a broken one stops the start with the message naming it
// - save show / save check on a good and a bad file
// - --battle enters a level with a party straight from the command line
// - wrong flags, sizes, levels and parties are refused with a clear message and exit status 2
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
#include "support/TestWorld.h"

#ifdef TRIAD_BIN
namespace {

struct TriadRun {
    int status = 0;
    std::string out, err;
};

// Runs the game binary with `args`; arguments are ours, quoted, never from outside input.
TriadRun runTriad(const std::string& args, const std::string& dir) {
    std::string errFile = dir + "/stderr.txt";
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + TRIAD_BIN +
                      "' " + args + " 2>'" + errFile + "'";
    TriadRun r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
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
    EXPECT_EQ(gm["charData"].size(), gm["heroes"].get<size_t>());
    EXPECT_GE(gm["heroes"].get<int>(), 12);
    EXPECT_EQ(gm["isDisponible"][2], true);
    EXPECT_EQ(gm["isDisponible"][3], false);
    EXPECT_FALSE(std::filesystem::exists(dir.file("data/data.dat")));
}

TEST(App, ABrokenCatalogueStopsTheStartWithItsMessage) {
    testing_support::TempDir dir;
    std::filesystem::copy(TRIAD_SOURCE_CONTENT, dir.file("content"),
                          std::filesystem::copy_options::recursive);
    std::string heroes = dir.file("content/heroes.json");
    std::ifstream in(heroes);
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = nlohmann::json::parse(ss.str());
    j[0]["spellID"][2] = 999;
    std::ofstream(heroes) << j.dump(2);
    std::ofstream(dir.file("run.txt")) << "frames 1\n";
    TriadRun r = runTriad("--headless --content '" + dir.file("content") + "' --data-dir '" +
                              dir.file("data") + "' --script '" + dir.file("run.txt") + "'",
                          dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("heroes.json: hero 1"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("spellID[2] = 999 names no spell"), std::string::npos) << r.err;
}

TEST(App, BattleEntersTheLevelWithTheParty) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("run.txt")) << "wait 1\ndump\n";
    TriadRun r = runTriad("--headless --battle 2 --party 3,1,2 --data-dir '" + dir.file("data") +
                              "' --script '" + dir.file("run.txt") + "'",
                          dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    auto dump = nlohmann::json::parse(r.out);
    EXPECT_EQ(dump["scene"], "MAIN");
    EXPECT_EQ(dump["gameMaster"]["indexLevel"], 2);
    EXPECT_EQ(dump["gameMaster"]["heroSelected"], (nlohmann::json{3, 1, 2}));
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
    auto bytes = writeDatosAGuardar(d);
    std::ofstream(dir.file("data.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    std::ofstream(dir.file("bad.dat")) << "garbage";

    TriadRun show = runTriad("save show --data-dir '" + dir.path() + "'", dir.path());
    ASSERT_EQ(show.status, 0) << show.err;
    auto j = nlohmann::json::parse(show.out);
    EXPECT_EQ(j["gold"], 321);
    EXPECT_EQ(j["charData"][0]["name"], "Bram");

    TriadRun good = runTriad("save check '" + dir.file("data.dat") + "'", dir.path());
    EXPECT_EQ(good.status, 0) << good.err;
    TriadRun bad = runTriad("save check '" + dir.file("bad.dat") + "'", dir.path());
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.err.find("does not load"), std::string::npos) << bad.err;
}

TEST(App, BadCommandLinesAreRefused) {
    testing_support::TempDir dir;
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"--headless --screen 10x", "--screen wants WIDTHxHEIGHT"},
        {"--headless --fps 0", "--fps"},
        {"--bogus", "--bogus"},
        {"--headless --scene NOPE", "--scene names no scene"},
        {"--script x.txt", "--script runs only with --headless"},
        {"--headless --battle 999 --party 1,2,3", "--battle 999 names no level"},
        {"--headless --battle 0 --party 1,2", "--party wants three hero ids"},
        {"--headless --battle 0 --party 1,1,2", "hero 1 is named twice"},
        {"--headless --battle 0 --party 1,2,98", "hero 98 is not in the catalogue"},
        {"--headless --battle 0", "--party"},
        {"--headless --scene MAIN", "use --battle LEVEL --party A,B,C"},
    };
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
        std::string test;
        for (const auto& f : awaited)
            test += (test.empty() ? "[ -s '" : " ] && [ -s '") + dir.file(f) + "'";
        std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + TRIAD_BIN +
                          "' --data-dir '" + dir.path() + "' --window 180x320 2>'" +
                          dir.file("stderr.txt") + "' & pid=$!; for i in $(seq 100); do " + test +
                          " ] && break; sleep 0.1; done; kill -TERM $pid; wait $pid";
        EXPECT_NE(std::system(cmd.c_str()), -1);
        std::ifstream f(dir.file("stderr.txt"));
        return std::string((std::istreambuf_iterator<char>(f)), {});
    };
    window({"settings.json"});
    std::ifstream f(dir.file("settings.json"));
    nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["frameCap"], 0);

    std::filesystem::rename(dir.file("settings.json"), dir.file("old.json"));
    std::ofstream(dir.file("broken.json")) << "{broken";
    // Put in place whole, so the run does not see it half written.
    std::filesystem::rename(dir.file("broken.json"), dir.file("settings.json"));
    std::string err = window({"settings.json.damaged", "settings.json"});
    EXPECT_NE(err.find("settings.json is not JSON; set aside as"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("settings.json.damaged")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("settings.json")));  // the defaults again
}
#endif
