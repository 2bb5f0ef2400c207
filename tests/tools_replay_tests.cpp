// Exact replays [tools]:
// - a scripted battle, recorded through the headless front end, replays to the same final
//   dump, and the replay saves the same progress in a folder of its own;
// - a battle of frames of uneven length, with a reseed in the middle, replays the same;
// - the random generator restored from a seed and a draw count goes on as the original;
// - a changed catalogue is refused, naming the files; a replay that goes another way or ends
//   elsewhere is reported; broken files are named;
// - the commands: --record, replay --headless, replay --check.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "battle/RUK_Level.h"
#include "front/headless/Headless.h"
#include "scenes/BattleScene.h"
#include "scenes/Scenes.h"
#include "state/RUK_GameMaster.h"
#include "support/TestWorld.h"
#include "tools/AutoPlayer.h"
#include "tools/BattleWorld.h"
#include "tools/Replay.h"
#include "tools_replay_attach.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The catalogue is read on the first call and kept in a function-local static, so the tests in
// this process share one loaded copy and the returned reference stays valid between them.
const Catalogue& shipped() {
    static Catalogue c = loadCatalogue(TRIAD_SOURCE_CONTENT);
    return c;
}

// Binary mode keeps the bytes as they are, since saves are compared exactly. A file that cannot be
// opened gives an empty string rather than an error, so two missing files would compare equal; a
// caller that needs the file to exist has to check that the text is not empty.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game as `triad --headless --battle 0 --party 1,2,3` starts it.
void launchBattle(engine::World& world, const std::string& dataDir) {
    world.log.setEcho(false);
    world.platform.dataFolder = dataDir;
    scenes::registerScenes(world, shipped());
    scenes::registerBattleLaunch(world, shipped(), 0, {1, 2, 3});
}

// What one replay leaves behind, as values that outlive the world and the folder they came from.
struct Played {
    json dump;
    std::string save;  // the save file the replay wrote
};

// Plays a replay in a fresh world with a data folder of its own.
Played play(const json& replay) {
    // Declared before the world so that it is destroyed after it: the folder still exists while
    // the world is torn down.
    testing_support::TempDir data;
    engine::World world;
    world.log.setEcho(false);
    world.platform.dataFolder = data.path();
    tools::ReplayPlayer player(replay);
    player.start(world, shipped());
    engine::Input in;
    float dt = 0;
    while (player.next(world, in, dt)) world.step(in, dt);
    // The loop ends when the player has no more frames to give. The count shows that the world
    // then stands at the frame where the recording ended, neither short of it nor past it.
    EXPECT_EQ(world.time.frameCount, player.endFrame());
    json dump = player.finalDump(world);
    // The save has to be flushed before data.dat is read on the next line, and read before the
    // temporary folder goes at the end of this function.
    tools::findGameMaster(world)->flushSaves();
    return {dump, fileText(data.file("data.dat"))};
}

// The whole scripted battle of level 0, recorded.
const json& scriptedReplay() {
    // The lambda runs once, on the first call, and later callers get the same recording, so a test
    // that wants to alter it takes a copy. An expectation that fails in here is reported in
    // whichever test called first.
    static json replay = [] {
        testing_support::TempDir data;
        engine::World world;
        launchBattle(world, data.path());
        // Attached before the scene is loaded, so the recorder sees the battle being built.
        // Declared after the world, because its destructor still uses the world.
        ReplayOnFailure recorder(world, shipped());
        world.loadSceneNow("BATTLE");
        front::HeadlessOptions opt;
        opt.contentDir = TRIAD_SOURCE_CONTENT;
        opt.scriptPath = TRIAD_TEST_DIR "/fixtures/battle/whole_battle.txt";
        std::ostringstream out, err;
        opt.out = &out;
        opt.err = &err;
        opt.observer = recorder.observer();
        EXPECT_EQ(front::runHeadless(world, opt), 0) << err.str();
        // Finished by hand because the recording is needed now; the destructor would finish it
        // only after the lambda has returned.
        recorder.recorder().finish(world);
        // Going through text and back gives the tests the JSON a replay file would hold, with
        // numbers as they are after printing and parsing.
        json r = json::parse(recorder.recorder().last().dump());
        tools::findGameMaster(world)->flushSaves();
        // An extra key beside the recording, carrying the original save to the test that compares
        // it with the one the replay writes. It is read after the flush, while the folder still
        // exists.
        r["originalSave"] = fileText(data.file("data.dat"));
        return r;
    }();
    return replay;
}

}  // namespace

TEST(Replay, ScriptedBattleReplaysToTheSameFinalDump) {
    const json& rec = scriptedReplay();
    // From the frame the battle was built to the frame that left it for the menu.
    EXPECT_EQ(rec["start"]["gameMaster"]["indexLevel"], 0);
    EXPECT_EQ(rec["end"]["dump"]["scene"], "MENU");
    EXPECT_EQ(rec["end"]["dump"]["gameMaster"]["bossName"], "101");
    EXPECT_FALSE(rec["end"]["dump"]["gameMaster"].contains("pathReference"));
    ASSERT_FALSE(rec["inputs"].empty());
    EXPECT_EQ(rec["inputs"][0]["clicks"], json::array({"setMove"}));
    // Steps are runs of [frames, seconds]. The script's frames all have one length, so they fold
    // into one run: 4133 frames, from frame 13 to 4146. The seconds are 1/60 as a float, widened
    // to a double.
    EXPECT_EQ(rec["steps"], json::parse("[[4133, 0.01666666753590107]]"));

    json replay = rec;
    replay.erase("originalSave");
    Played p = play(replay);
    // The list of differences comes first because it names the paths when it fails; the plain
    // comparison after it does not depend on that function being right.
    EXPECT_EQ(tools::dumpDifferences(rec["end"]["dump"], p.dump), std::vector<std::string>{});
    EXPECT_EQ(p.dump, rec["end"]["dump"]);
    EXPECT_FALSE(p.save.empty());
    // An equal save alone could mean two empty texts, which is why the line before asks for a text
    // that is not empty.
    EXPECT_EQ(p.save, rec["originalSave"].get<std::string>()) << "the same progress was saved";
}

TEST(Replay, UnevenFramesAndAReseedReplayTheSame) {
    json replay;
    {
        // The recording has a block of its own, so its world and folder are gone before the replay
        // is played; only the JSON gets out.
        testing_support::TempDir data;
        engine::World world;
        launchBattle(world, data.path());
        ReplayOnFailure recorder(world, shipped());
        world.loadSceneNow("BATTLE");
        tools::AutoPlayer player;
        // The limit keeps a battle that never ends from hanging the test; the assertion after the
        // loop tells that case from a finished battle.
        for (int i = 0; i < 4000; ++i) {
            // Looked up again on each frame, and allowed to be null, instead of being held across
            // steps.
            const RUK_Level* level = tools::findLevel(world);
            if (level && level->levelFinalized) break;
            // The reseed comes from outside the step and is no player input, so the replay can
            // follow it only if the recorder notices it and writes it down.
            if (i == 900) world.random.reseed(4242);  // as a script's `seed` would
            engine::Input in = player.next(world);
            // The length runs through seven values, from 0.011 s at i = 0 to 0.029 s at i = 6,
            // then starts again. Neighbouring frames differ, so they cannot fold into one run,
            // hence the more than 100 entries expected below.
            recorder.frame(in, 0.011f + 0.003f * float(i % 7));
        }
        ASSERT_TRUE(tools::findLevel(world)->levelFinalized);
        recorder.recorder().finish(world);
        replay = json::parse(recorder.recorder().last().dump());
    }
    EXPECT_GT(replay["steps"].size(), 100u);
    bool reseeded = false;
    // The key is tested first: the entries are const here, and reading a missing key of a const
    // JSON object is not allowed.
    for (const auto& e : replay["inputs"])
        reseeded = reseeded || (e.contains("random") && e["random"]["seed"] == 4242);
    EXPECT_TRUE(reseeded);
    EXPECT_EQ(play(replay).dump, replay["end"]["dump"]);
}

TEST(Replay, RandomRestoredFromSeedAndDrawsGoesOnTheSame) {
    engine::Random a(77);
    // Changing bounds and a float draw are mixed in, so the draw count has to cover both kinds of
    // call. Afterwards b, which never made these draws, must give the next 20 numbers that a
    // gives.
    for (int i = 0; i < 50; ++i) a.range(0, 1000 + i);
    a.rangeFloat(0, 1);
    engine::Random b;
    b.restore(a.seed(), a.draws());
    EXPECT_EQ(b.draws(), a.draws());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.range(1, 100), b.range(1, 100));
}

TEST(Replay, ChangedCatalogueIsRefusedWithItsReason) {
    testing_support::TempDir dir;
    for (const auto& e : fs::directory_iterator(TRIAD_SOURCE_CONTENT))
        if (e.path().extension() == ".json") fs::copy_file(e.path(), dir.file(e.path().filename()));
    tools::ReplayPlayer player(scriptedReplay());
    // The untouched copy must show no difference first, otherwise the message below could come
    // from the copying.
    EXPECT_EQ(player.catalogueDifference(dir.path()), "");
    // A newline at the end leaves the JSON's meaning alone, yet the file counts as changed: the
    // comparison is of the file's text, not of its parsed values.
    std::ofstream(dir.file("enemies.json"), std::ios::app) << "\n";
    std::ofstream(dir.file("extra.json")) << "{}";
    fs::remove(dir.file("words.json"));
    EXPECT_EQ(player.catalogueDifference(dir.path()),
              "enemies.json differs, words.json is missing, extra.json is new");
}

TEST(Replay, BattleThatGoesAnotherWayIsReported) {
    json replay = scriptedReplay();
    replay.erase("originalSave");
    // A click the recorded battle made, on something this battle does not show.
    json changed = replay;
    // Only the first input that starts with MOVE is changed; up to there the battle runs as
    // recorded.
    for (auto& e : changed["inputs"])
        if (e.contains("clicks") && e["clicks"][0] == "MOVE") {
            e["clicks"][0] = "SPELL_2";
            break;
        }
    try {
        // The error is thrown while the frames are being played and passes out through play(), so
        // reaching the next line means that the false click was accepted.
        play(changed);
        ADD_FAILURE() << "played on";
    } catch (const tools::ReplayError& e) {
        EXPECT_NE(std::string(e.what()).find(": click SPELL_2: object SPELL_2 is hidden: the "
                                             "battle has gone another way than the recorded one"),
                  std::string::npos)
            << e.what();
    }
    // A final state that is not the one recorded: the differences are listed by path.
    json dump = replay["end"]["dump"];
    // Only the expected dump is altered, and the replay itself plays as recorded. The text
    // therefore reads expected first, then what was played.
    dump["gameMaster"]["coins"] = 9999;
    auto diff = tools::dumpDifferences(dump, play(replay).dump);
    ASSERT_EQ(diff.size(), 1u);
    EXPECT_EQ(diff[0],
              "/gameMaster/coins: 9999 -> " + replay["end"]["dump"]["gameMaster"]["coins"].dump());
}

TEST(Replay, BrokenFilesAreNamed) {
    const json good = [] {
        json r = scriptedReplay();
        r.erase("originalSave");
        return r;
    }();
    struct Case {
        std::function<void(json&)> change;
        std::string message;
    } cases[] = {
        {[](json& r) { r.erase("replay"); }, "not a replay: \"replay\" is missing"},
        {[](json& r) { r["replay"] = 2; }, "replay format 2 is not the one this game reads (1)"},
        {[](json& r) { r.erase("start"); }, "replay: \"start\" is missing"},
        {[](json& r) { r["steps"][0][0] = 5; },
         "steps: 5 frames, but the battle runs from frame 13 to 4146"},
        {[](json& r) { r["steps"][0] = "fast"; }, "steps: entry 1 is not [frames, seconds]"},
        {[](json& r) { r["inputs"][1]["frame"] = 3; },
         "inputs: entry 2: frame 3 is out of order or outside the battle"},
        {[](json& r) {
             // The shape is right, two numbers, but 10 by 10 is refused with the same message, so
             // the values are checked as well.
             r["start"]["screen"] = {10, 10};
         },
         "start: \"screen\" is not a size [width, height]"},
    };
    // Each case breaks a fresh copy, and the constructor alone must refuse it, before there is a
    // world. Messages count entries from one: steps[0] is "entry 1" and inputs[1] is "entry 2".
    for (const auto& c : cases) {
        json r = good;
        c.change(r);
        try {
            tools::ReplayPlayer p(r);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const tools::ReplayError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Progress that the battle cannot start from.
    json r = good;
    // The constructor accepts this one, as the replay is well formed; the unknown hero shows only
    // in start(), which has the catalogue to look it up in.
    r["start"]["gameMaster"]["heroSelected"] = {1, 2, 42};
    testing_support::TempDir data;
    engine::World world;
    world.log.setEcho(false);
    world.platform.dataFolder = data.path();
    tools::ReplayPlayer p(r);
    try {
        p.start(world, shipped());
        ADD_FAILURE() << "started";
    } catch (const tools::ReplayError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "start: game master: progress: heroSelected: hero 42 is not in the catalogue");
    }
}

#ifdef TRIAD_BIN
namespace {

struct Ran {
    int status;
    std::string out, err;
};

// Runs the game through the shell, with SDL's dummy drivers so that neither a display nor a sound
// device is needed. The pipe carries standard output only, so standard error goes to a file in
// dir, which the next call with that dir overwrites.
Ran triad(const std::string& args, const std::string& dir) {
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + TRIAD_BIN +
                      "' " + args + " 2>'" + dir + "/stderr'";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // pclose waits for the program to end, so its standard error is complete when the file is
    // read. The status is the exit code, or -1 if the program did not exit normally.
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, fileText(dir + "/stderr")};
}

}  // namespace

TEST(Replay, CommandsRecordReplayAndCheck) {
    testing_support::TempDir dir;
    Ran rec = triad("--headless --battle 0 --party 1,2,3 --script '" TRIAD_TEST_DIR
                    "/fixtures/battle/whole_battle.txt' --data-dir '" +
                        dir.file("data") + "' --record '" + dir.file("replays") + "'",
                    dir.path());
    ASSERT_EQ(rec.status, 0) << rec.err;
    const std::string file = dir.file("replays/battle-1.replay");
    EXPECT_NE(rec.err.find("replay: saved " + file + "\n"), std::string::npos) << rec.err;
    // Taken before any replay is run, to be compared with the file again afterwards.
    const std::string save = fileText(dir.file("data/data.dat"));

    Ran check = triad("replay '" + file + "' --headless --check", dir.path());
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "replay: " + file + ": the same final state at frame 4146\n");

    // Without --check, standard output is the final dump itself and has to parse as JSON.
    Ran headless = triad("replay '" + file + "' --headless", dir.path());
    ASSERT_EQ(headless.status, 0) << headless.err;
    EXPECT_EQ(json::parse(headless.out)["scene"], "MENU");
    EXPECT_EQ(fileText(dir.file("data/data.dat")), save) << "a replay leaves the save alone";

    // The final state of the file changed by hand: --check says where it differs.
    json r = json::parse(fileText(file));
    r["end"]["dump"]["gameMaster"]["coins"] = 1;
    // The stream is a temporary, closed at the end of the statement, so the file is fully written
    // before the command opens it.
    std::ofstream(dir.file("changed.replay")) << r.dump();
    Ran differs =
        triad("replay '" + dir.file("changed.replay") + "' --headless --check", dir.path());
    // Exit status 1 means that the replay was played and came out differently; the refusals
    // further down, where nothing is played, give 2.
    EXPECT_EQ(differs.status, 1);
    EXPECT_NE(
        differs.err.find("the final state differs at frame 4146:\n  /gameMaster/coins: 1 -> "),
        std::string::npos)
        << differs.err;

    // Another catalogue: refused, with the file that changed.
    fs::create_directories(dir.file("content"));
    for (const auto& e : fs::directory_iterator(TRIAD_SOURCE_CONTENT))
        fs::copy(e.path(), dir.file("content/" + e.path().filename().string()),
                 fs::copy_options::recursive);
    // A trailing space still parses, so the catalogue loads as before and only the comparison with
    // the recorded one can refuse it.
    std::ofstream(dir.file("content/levels.json"), std::ios::app) << " ";
    Ran refused =
        triad("replay '" + file + "' --headless --check --content '" + dir.file("content") + "'",
              dir.path());
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "replay: " + file + ": recorded with another catalogue than " +
                               dir.file("content") +
                               ": levels.json differs (it was recorded with " +
                               TRIAD_SOURCE_CONTENT + "); not played\n");

    Ran missing = triad("replay '" + dir.file("none.replay") + "' --headless", dir.path());
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "replay: " + dir.file("none.replay") + ": cannot be read\n");
}
#endif

#ifdef TRIAD_BIN
TEST(Replay, WindowReplayOfAShortBattleAndOneThatGoesAnotherWay) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("walk.txt")) << "wait 1\ntile 2 1\nclick MOVE\nwait 1\n";
    Ran rec = triad("--headless --battle 0 --party 1,2,3 --script '" + dir.file("walk.txt") +
                        "' --data-dir '" + dir.file("data") + "' --record '" + dir.path() + "'",
                    dir.path());
    ASSERT_EQ(rec.status, 0) << rec.err;
    const std::string file = dir.file("battle-1.replay");
    // Still in the battle when the script ended: recorded up to there.
    json r = json::parse(fileText(file));
    // The script stops after one move, so the recording is closed with the battle still running,
    // unlike the scripted battle that ends in the menu.
    EXPECT_EQ(r["end"]["dump"]["scene"], "MAIN");

    // No --headless here: this replay goes through the windowed front end, which the dummy video
    // driver lets run without a display.
    Ran window = triad("replay '" + file + "' --check", dir.path());
    EXPECT_EQ(window.status, 0) << window.err;
    EXPECT_NE(window.out.find(": the same final state at frame"), std::string::npos);

    // Every recorded click becomes one on useItem, so the first input with clicks already leaves
    // the recorded path.
    for (auto& e : r["inputs"])
        if (e.contains("clicks")) e["clicks"] = {"useItem"};
    std::ofstream(dir.file("other.replay")) << r.dump();
    Ran other = triad("replay '" + dir.file("other.replay") + "' --headless --check", dir.path());
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.err.find(": click useItem: object useItem is hidden: the battle has gone "
                             "another way than the recorded one\n"),
              std::string::npos)
        << other.err;
}
#endif

#ifdef TRIAD_BIN
TEST(Replay, BattleEnteredFromTheMenuReplaysTheSame) {
    // The demo's walk through the menu to the level window, then the first level: the battle
    // starts from the progress and the advertising state the menu left.
    testing_support::TempDir dir;
    std::ifstream demo(TRIAD_TEST_DIR "/../scripts/demo.txt");
    std::ofstream script(dir.file("menu.txt"));
    // rfind with position 0 is a test for a prefix: the demo's screenshot and dump lines are
    // dropped, and the lines that drive the menu stay.
    for (std::string line; std::getline(demo, line);)
        if (line.rfind("screenshot", 0) != 0 && line.rfind("dump", 0) != 0) script << line << "\n";
    script << "click playGameLevel_0\nwait 5\nclick PASS\nwait 3\nclick PASS\nwait 6\n";
    // Closed by hand because the stream lives to the end of the test, and text still in its buffer
    // would be missing when the game reads the script.
    script.close();
    Ran rec = triad("--headless --script '" + dir.file("menu.txt") + "' --data-dir '" +
                        dir.file("data") + "' --record '" + dir.path() + "'",
                    dir.path());
    ASSERT_EQ(rec.status, 0) << rec.err;
    Ran check =
        triad("replay '" + dir.file("battle-1.replay") + "' --headless --check", dir.path());
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_NE(check.out.find("the same final state"), std::string::npos) << check.out;
}
#endif
