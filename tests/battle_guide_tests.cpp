// The first-battle guide [battle]:
// - a new game's first battle played through it by touches only, from the splash: its eight
//   steps in order, each with its line, the battle won; the next start shows it no more
// - when it shows: level 0 of a new game until seen, or when asked again; never elsewhere
// - Skip at the first step leaves a battle that plays as without it, and is remembered; a
//   battle left with the guide up has shown it
// - a step whose ground the player leaves goes back: another tab, another tile
// - no touch the battle takes is covered: the plate lets the board and the tabs through
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "battle/FirstBattleGuide.h"
#include "fixtures/battle/BattleWorld.h"
#include "state/PlayerSettings.h"
#include "support/Script.h"

using battle_tests::BattleWorld;
using Step = FirstBattleGuide::Step;

namespace {

FirstBattleGuide& guide(BattleWorld& t) {
    return *t.world.findAny("firstBattleGuide")->get<FirstBattleGuide>();
}

bool shown(BattleWorld& t, const char* name) {
    engine::Object* o = t.world.findAny(name);
    return o && o->activeInHierarchy();
}

PlayerSettings settingsOf(BattleWorld& t) {
    return loadPlayerSettings(t.data.path(), nullptr);
}

}  // namespace

#ifdef TRIAD_BIN
TEST(BattleGuide, ANewGamesFirstBattleThroughTheGuideByTouchesOnly) {
    testing_support::TempDir dir;
    const testing_support::ScriptRun r = testing_support::runGame(
        "--headless --script '" TRIAD_TEST_DIR "/fixtures/battle/guided_battle.txt' --data-dir '" +
        dir.path() + "'");
    ASSERT_EQ(r.rc, 0) << r.err;
    const std::vector<nlohmann::json> d = r.dumps();
    ASSERT_EQ(d.size(), 9u);
    const char* steps[] = {"pickTile",  "move",   "attackTab", "pickEnemy",
                           "spellCard", "danger", "pass",      "done"};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(d[i]["scene"], "MAIN") << i;
        EXPECT_EQ(d[i]["guide"]["step"], steps[i]) << i;
    }
    // Each step that is up shows its line; the first points at a tile of the move area.
    EXPECT_EQ(d[0]["ui"]["guideLine"]["text"], "Touch a lit tile to choose where your hero walks.");
    EXPECT_EQ(d[0]["guide"]["pointedAt"].get<std::string>().rfind("Tile_", 0), 0u);
    EXPECT_EQ(d[1]["guide"]["pointedAt"], "MOVE");
    EXPECT_EQ(d[4]["guide"]["pointedAt"].get<std::string>().rfind("SPELL_", 0), 0u);
    EXPECT_EQ(d[5]["ui"]["guideLine"]["text"].get<std::string>().rfind("Striped tiles", 0), 0u);
    EXPECT_EQ(d[6]["guide"]["pointedAt"], "PASS");
    EXPECT_EQ(d[7]["ui"]["guideLine"]["text"], "Defeat every enemy to win. Good luck!");
    // Won and paid, back in the menu; the guide is remembered as seen.
    EXPECT_EQ(d[8]["scene"], "MENU");
    EXPECT_GT(d[8]["gameMaster"]["charData"][0]["exp"].get<int>() +
                  d[8]["gameMaster"]["charData"][0]["level"].get<int>(),
              1);
    EXPECT_TRUE(loadPlayerSettings(dir.path(), nullptr).guideSeen);

    // The next start: level 0 again, no guide.
    const std::string again = dir.file("again.txt");
    std::ofstream(again) << "frames 30\ndump\n";
    const testing_support::ScriptRun next =
        testing_support::runGame("--headless --battle 0 --party 1,2,3 --script '" + again +
                                 "' --data-dir '" + dir.path() + "'");
    ASSERT_EQ(next.rc, 0) << next.err;
    const nlohmann::json n = next.dumps().at(0);
    EXPECT_EQ(n["guide"]["step"], "off");
    EXPECT_FALSE(n["ui"].contains("guidePanel"));
}
#endif

TEST(BattleGuide, ShowsAtANewGamesLevelZeroUntilSeenOrWhenAskedAgain) {
    struct Case {
        const char* settings;
        int level;
        bool played;  // a victory already paid: the first hero has experience
        bool shows;
    } cases[] = {
        {"", 0, false, true},
        {"", 1, false, false},
        {"", 0, true, false},
        {R"({"guideSeen": true})", 0, false, false},
        {R"({"guideSeen": true, "guideReplay": true})", 0, true, true},
        {R"({"guideReplay": true})", 1, true, false},
    };
    for (const Case& k : cases) {
        BattleWorld t;
        if (*k.settings) std::ofstream(t.data.path() + "/settings.json") << k.settings;
        if (k.played) t.gm().charData[0].exp = 20;
        t.enter(k.level);
        t.frames(1);
        EXPECT_EQ(guide(t).step != Step::Off, k.shows) << k.settings << " level " << k.level;
        EXPECT_EQ(shown(t, "guidePanel"), k.shows) << k.settings;
    }
    // A replay asked for is answered once.
    {
        BattleWorld t;
        PlayerSettings s;
        s.guideSeen = true;
        replayFirstBattleGuide(s);
        ASSERT_TRUE(savePlayerSettings(t.data.path(), s, nullptr));
        t.enter(0);
        t.frames(1);
        EXPECT_EQ(guide(t).step, Step::PickTile);
        t.click("guideSkip");
        EXPECT_FALSE(settingsOf(t).guideReplay);
        EXPECT_TRUE(settingsOf(t).guideSeen);
    }
}

TEST(BattleGuide, SkipAtTheFirstStepLeavesANormalBattle) {
    BattleWorld t;
    t.enter(0);
    t.frames(1);
    ASSERT_EQ(guide(t).step, Step::PickTile);
    EXPECT_TRUE(shown(t, "guidePointer"));
    t.click("guideSkip");
    EXPECT_EQ(guide(t).step, Step::Off);
    EXPECT_FALSE(shown(t, "guidePanel"));
    EXPECT_FALSE(shown(t, "guidePointer"));
    EXPECT_TRUE(settingsOf(t).guideSeen);
    // The hero walks as it would have: the turn is the same one, the walk the rules'.
    RUK_Battle& b = t.battle();
    EXPECT_EQ(b.indexTurn, 0);
    t.click("setMove");
    t.touchTile(2, 1);
    t.step({});
    t.click("MOVE");
    EXPECT_EQ(t.at(0).myPos, engine::Vec2(2, 1));
    t.seconds(0.4f);
    EXPECT_EQ(b.indexTurn, 1);
    EXPECT_EQ(guide(t).step, Step::Off);
}

TEST(BattleGuide, LeavingTheBattleWithTheGuideUpHasShownIt) {
    BattleWorld t;
    t.enter(0);
    t.frames(1);
    ASSERT_EQ(guide(t).step, Step::PickTile);
    t.click("openPause");
    // The plate stays (the board is framed above it); no line nor pointer under a window.
    EXPECT_FALSE(shown(t, "guidePointer"));
    EXPECT_EQ(t.world.findAny("guideLine")->get<engine::Label>()->text, "");
    t.click("askExit");
    t.click("exit");
    t.frames(1);
    ASSERT_EQ(t.world.activeScene(), "MENU");
    EXPECT_TRUE(settingsOf(t).guideSeen);
}

// The guide follows the player: a step whose ground is left goes back, and the pointer goes
// where the step's touch is taken.
TEST(BattleGuide, AStepWhoseGroundIsLeftGoesBack) {
    BattleWorld t;
    t.enter(0);
    t.frames(1);
    FirstBattleGuide& g = guide(t);
    t.touchTile(2, 1);
    t.step({});
    t.frames(1);
    ASSERT_EQ(g.step, Step::Move);
    t.click("setCast");  // the walk's target forgotten
    t.frames(1);
    EXPECT_EQ(g.step, Step::PickTile);
    EXPECT_TRUE(shown(t, "guidePointer"));
    t.click("setMove");
    t.touchTile(2, 1);
    t.step({});
    t.click("MOVE");
    t.frames(1);
    EXPECT_EQ(g.step, Step::AttackTab);
    t.seconds(0.5f);  // the walk ends the turn; the second hero's
    t.click("setCast");
    t.frames(1);
    ASSERT_EQ(g.step, Step::PickEnemy);
    t.click("setMove");
    t.frames(1);
    EXPECT_EQ(g.step, Step::AttackTab);
    t.click("setCast");
    t.touchTile(5, 2);  // the enemy the first spell, a throw, reaches
    t.step({});
    t.frames(1);
    ASSERT_EQ(g.step, Step::SpellCard);
    t.touchTile(0, 6);  // an empty tile: nothing to cast at
    t.step({});
    t.frames(1);
    EXPECT_EQ(g.step, Step::PickEnemy);
}
