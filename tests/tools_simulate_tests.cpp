// The balance simulator [tools]:
// - the auto-player heals itself when low and throws at the weakest enemy; it wins the shipped
//   first level nearly always and loses a level made unwinnable; a harder enemy hit lowers a
//   level's win rate;
// - skipping the frames in which nothing moves gives every battle the same outcome, turns,
//   health and time as stepping every frame; the engine's next timed event it relies on;
// - one and four worker processes give the same figures;
// - the 95% interval, and the curve's flags (noise is not flagged, a boss no harder is);
// - the command: its report, --json, and the messages for a bad level or party.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "engine/World.h"
#include "scenes/BattleScene.h"
#include "support/TestWorld.h"
#include "tools/AutoPlayer.h"
#include "tools/BattleWorld.h"
#include "tools/Simulate.h"

namespace {

namespace fs = std::filesystem;

// The shipped catalogue with the fixture's levels and enemies over it: level 0 one feeble
// enemy, level 1 three that cannot be beaten, levels 2 and 3 the same three enemies but for
// their hit (16 and 160: the heroes' armour takes much), levels 4 and 5 (a boss) the same two the other way round.
class BalanceFixture {
public:
    BalanceFixture() {
        for (const auto& e : fs::directory_iterator(TRIAD_SOURCE_CONTENT))
            fs::copy(e.path(), fs::path(m_dir.path()) / e.path().filename(),
                     fs::copy_options::recursive);
        for (const auto& e : fs::directory_iterator(TRIAD_TEST_DIR "/fixtures/tools/balance"))
            fs::copy_file(e.path(), fs::path(m_dir.path()) / e.path().filename(),
                          fs::copy_options::overwrite_existing);
        catalogue = loadCatalogue(m_dir.path());
    }
    const std::string& dir() const { return m_dir.path(); }
    Catalogue catalogue;

private:
    testing_support::TempDir m_dir;
};

const BalanceFixture& fixture() {
    static BalanceFixture f;
    return f;
}

const Catalogue& shipped() {
    static Catalogue c = loadCatalogue(TRIAD_SOURCE_CONTENT);
    return c;
}

tools::SimReport run(const Catalogue& c, std::vector<int> levels, int runs, int jobs = 1) {
    tools::SimOptions o;
    o.levels = std::move(levels);
    o.runs = runs;
    o.jobs = jobs;
    return tools::simulate(c, o);
}

}  // namespace

TEST(Simulate, AutoPlayerHealsItselfWhenLowAndThrowsAtTheWeakestEnemy) {
    engine::World world;
    world.log.setEcho(false);
    tools::startGameMaster(world, shipped(), 1.0f / 60, tools::Files::Untouched);
    // Tobin (heal, shield, smite) acts first, Lyra (three thrown spells) second.
    ASSERT_EQ(scenes::prepareBattle(world, 0, {3, 2, 1}), "");
    world.loadSceneNow("MAIN");
    world.step({}, 1.0f / 60);
    RUK_Battle& b = *tools::findBattle(world);
    RUK_HeroBoard& tobin = *b.charBoardList[0];
    RUK_HeroBoard& lyra = *b.charBoardList[1];
    RUK_HeroBoard& weakest = *b.charBoardList[4];
    tobin.health = 0.3f * tobin.maxHealth;
    weakest.health = 3;
    const float tobinHealth = tobin.health, tobinMana = tobin.mana;

    tools::AutoPlayer player;
    const RUK_HeroBoard* lyraTarget = nullptr;
    for (int i = 0; i < 1200 && !lyraTarget; ++i) {
        world.step(player.next(world), 1.0f / 60);
        if (b.indexTurn == 1 && lyra.isSpell && !b.charBoardTarget.empty())
            lyraTarget = b.charBoardTarget[0];
    }
    EXPECT_EQ(tobin.health, tobinHealth + 10) << "Mend heals 10 a level";
    EXPECT_EQ(tobin.mana, tobinMana - 3);
    ASSERT_NE(lyraTarget, nullptr);
    EXPECT_EQ(lyraTarget, &weakest);
}

TEST(Simulate, AutoPlayerWinsTheFirstShippedLevelAndLosesAnUnwinnableOne) {
    auto first = run(shipped(), {0}, 30).levels.at(0);
    EXPECT_GE(first.wins, 29) << "won " << first.wins << " of 30";
    EXPECT_EQ(first.unfinished, 0);
    EXPECT_GT(first.healthLeft, 0.5);

    auto hopeless = run(fixture().catalogue, {1}, 10).levels.at(0);
    EXPECT_EQ(hopeless.wins, 0);
    EXPECT_EQ(hopeless.heroesLost, 3.0);
    EXPECT_EQ(hopeless.healthLeft, 0.0);
}

TEST(Simulate, HarderEnemyHitLowersTheWinRate) {
    auto r = run(fixture().catalogue, {2, 3}, 20);
    const auto& soft = r.levels[0];
    const auto& hard = r.levels[1];
    EXPECT_GT(soft.winRate, hard.winRate + 0.3) << soft.winRate << " against " << hard.winRate;
    EXPECT_GT(hard.heroesLost, soft.heroesLost);
    // Same section, and the later level is the harder one: the curve holds.
    EXPECT_EQ(soft.section, hard.section);
    EXPECT_TRUE(hard.flags.empty());
}

TEST(Simulate, SkippingQuietFramesChangesNoBattle) {
    struct Case {
        const Catalogue* catalogue;
        int level;
    };
    for (Case c : {Case{&shipped(), 0}, Case{&shipped(), 2}, Case{&fixture().catalogue, 2}}) {
        for (int run = 0; run < 4; ++run) {
            tools::BattleSetup s;
            s.level = c.level;
            s.seed = tools::battleSeed(5, c.level, run);
            s.skipQuietFrames = false;
            tools::BattleOutcome every = tools::simulateBattle(*c.catalogue, s);
            s.skipQuietFrames = true;
            tools::BattleOutcome skipped = tools::simulateBattle(*c.catalogue, s);
            SCOPED_TRACE(testing::Message() << "level " << c.level << " run " << run);
            EXPECT_TRUE(every.finished);
            EXPECT_EQ(skipped.victory, every.victory);
            EXPECT_EQ(skipped.turns, every.turns);
            EXPECT_EQ(skipped.heroesLost, every.heroesLost);
            EXPECT_EQ(skipped.healthLeft, every.healthLeft);
            EXPECT_NEAR(skipped.time, every.time, 1e-6);
            EXPECT_LT(skipped.frames, every.frames * 3 / 4);
        }
    }
}

TEST(Simulate, NextTimedEventIsTheEarliestWaitOrDelayedDestruction) {
    struct Waiter : engine::Component {
        float seconds = 0;
        bool frameWait = false;
        void start() override { startSequence(run()); }
        engine::Sequence run() {
            if (frameWait)
                co_await engine::nextFrame();
            else
                co_await engine::wait(seconds);
        }
    };
    engine::World w;
    w.log.setEcho(false);
    EXPECT_EQ(w.nextTimedEvent(), std::numeric_limits<double>::infinity());
    w.create("a").add<Waiter>().seconds = 0.5f;
    w.create("b").add<Waiter>().seconds = 0.2f;
    w.step({}, 0.1f);
    EXPECT_NEAR(w.nextTimedEvent(), 0.1 + 0.2, 1e-6);
    w.destroy(*w.find("a"), 0.05f);
    EXPECT_NEAR(w.nextTimedEvent(), 0.1 + 0.05, 1e-6);
    w.create("c").add<Waiter>().frameWait = true;
    w.step({}, 0.01f);
    EXPECT_EQ(w.nextTimedEvent(), w.time.time) << "a frame wait is due whatever the length";
}

TEST(Simulate, OneAndFourJobsGiveTheSameFigures) {
    auto one = tools::reportJson(run(fixture().catalogue, {0, 2, 3}, 6, 1));
    auto four = tools::reportJson(run(fixture().catalogue, {0, 2, 3}, 6, 4));
    EXPECT_EQ(one, four);
}

TEST(Simulate, WinIntervalIsWilsons) {
    struct Case {
        int wins, runs;
        double low, high;
    } cases[] = {{0, 10, 0, 0.2775},
                 {5, 10, 0.2366, 0.7634},
                 {10, 10, 0.7225, 1},
                 {98, 100, 0.9300, 0.9945},
                 {0, 0, 0, 1}};
    for (const auto& c : cases) {
        tools::Interval i = tools::winInterval(c.wins, c.runs);
        EXPECT_NEAR(i.low, c.low, 5e-5) << c.wins << "/" << c.runs;
        EXPECT_NEAR(i.high, c.high, 5e-5) << c.wins << "/" << c.runs;
    }
}

TEST(Simulate, CurveFlagsOnlyWhatChanceCannotExplain) {
    // {level, section, type, wins of 100} -> how many flags each level gets.
    struct Row {
        int level, section;
        LevelType type;
        int wins;
        size_t flags;
    };
    const LevelType n = LevelType::normal, b = LevelType::boss;
    Row rows[] = {
        {0, 0, n, 90, 0},  // the first level
        {1, 0, n, 95, 0},  // a little easier than level 0: chance explains it
        {2, 0, n, 60, 0},  // harder: as designed
        {3, 0, n, 85, 1},  // clearly easier than level 2 before it
        {4, 0, n, 10, 0},  // harder
        {5, 1, n, 40, 0},  // easier than level 4, but the first of its section
        {6, 1, b, 40, 2},  // a boss as easy as level 5, and easier than level 7
        {7, 1, n, 20, 0},  // harder than the boss before it: the boss is flagged
        {8, 2, n, 0, 0},   // never won
        {9, 2, b, 0, 0},   // never won, nor its neighbours: nothing to tell
        {10, 2, n, 0, 0},  // never won
    };
    std::vector<tools::LevelFigures> levels;
    for (const Row& r : rows) {
        tools::LevelFigures f;
        f.level = r.level;
        f.section = r.section;
        f.type = r.type;
        f.runs = 100;
        f.wins = r.wins;
        f.winRate = r.wins / 100.0;
        f.interval = tools::winInterval(r.wins, 100);
        levels.push_back(f);
    }
    tools::flagCurve(levels);
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(levels[i].flags.size(), rows[i].flags) << "level " << i;
    EXPECT_EQ(levels[3].flags.at(0),
              "easier than level 2 before it in its section: wins 85.0% against 60.0%");
    EXPECT_EQ(levels[6].flags.at(0),
              "boss not shown harder than level 5: wins 40.0% against 40.0%");
}

#ifdef TRIAD_BIN
namespace {

struct Ran {
    int status;
    std::string out;
};

Ran triad(const std::string& args) {
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy '") + TRIAD_BIN + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace

TEST(Simulate, CommandPrintsTheFiguresAndTheFlags) {
    Ran text = triad("simulate --content '" + fixture().dir() + "' --runs 8 --level all");
    ASSERT_EQ(text.status, 0) << text.out;
    EXPECT_NE(text.out.find("8 battles per level, party 1,2,3, seed 1"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("    0        0  normal      100.0%"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("  level 5: easier than level 4 before it in its section"),
              std::string::npos)
        << text.out;
    // No progress bar when standard error is not a terminal.
    EXPECT_EQ(text.out.find("battles\r"), std::string::npos);

    Ran json = triad("simulate --content '" + fixture().dir() + "' --runs 4 --level 1 --json");
    ASSERT_EQ(json.status, 0) << json.out;
    auto j = nlohmann::json::parse(json.out);
    EXPECT_EQ(j["runs"], 4);
    ASSERT_EQ(j["levels"].size(), 1u);
    EXPECT_EQ(j["levels"][0]["level"], 1);
    EXPECT_EQ(j["levels"][0]["wins"], 0);
}

TEST(Simulate, CommandNamesWhatIsWrong) {
    struct Case {
        std::string args, message;
    } cases[] = {
        {"simulate --level 99",
         "simulate: --level wants a level index from 0 to 17 or all, not \"99\"\n"},
        {"simulate --level first",
         "simulate: --level wants a level index from 0 to 17 or all, not \"first\"\n"},
        {"simulate --party 1,2",
         "simulate: --party wants three hero ids such as 1,2,3, not \"1,2\"\n"},
        {"simulate --party 1,2,42", "simulate: hero 42 is not in the catalogue\n"},
        {"simulate --party 1,1,2", "simulate: hero 1 is twice in the party\n"},
        {"simulate --hero-level 11",
         "simulate: --hero-level 11 is over the heroes' cap: levels are 1 to 10\n"},
        {"simulate --skills armour",
         "simulate: --skills wants armour-intellect, even, critical, "
         "hit, random or none, not \"armour\"\n"},
        {"simulate --shop all",
         "simulate: --shop wants nothing, potions, artifacts or heroes, not \"all\"\n"},
        {"simulate --plot curve.png",
         "simulate: --plot draws a campaign's curve: give --campaign too\n"},
        {"simulate --campaign --shard 3/2",
         "simulate: --shard wants K/N with 1 <= K <= N, not \"3/2\"\n"},
        {"simulate --campaign --replay back",
         "simulate: --replay wants retry or earlier, not \"back\"\n"},
        {"simulate --merge /nonexistent.json",
         "simulate: --merge: cannot read /nonexistent.json\n"},
    };
    for (const auto& c : cases) {
        Ran r = triad(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out, c.message) << c.args;
    }
}
#endif
