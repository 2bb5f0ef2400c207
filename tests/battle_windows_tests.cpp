// The battle's windows as a player meets them, through headless scripts on the shipped content
// [battle]:
// - with the pause window open, a tap on Pass and a tap on a tile do nothing, and the clock goes
//   on; Escape closes it and opens it again; once closed,
//   the same tap passes the turn
// - during an enemy's turn the tabs are dimmed and not pressable and the banner shows
// - the turn cues follow who acts (the acting hero's tag, the tabs, the banner), give way to a
//   window, and show nobody acting once the battle is decided
// - a fallen hero's portrait is greyed and marked; on defeat Escape opens no pause, and Retry
//   starts the same level with the same party, paying nothing
// - refusal messages shown at once stack on dark plates, none covering another
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_Level.h"
#include "battle/RUK_UIBattle.h"
#include "battle/TurnCues.h"
#include "scenes/BattleScene.h"
#include "scenes/Scenes.h"
#include "state/RUK_GameMaster.h"
#include "state/RUK_Text.h"
#include "support/Script.h"
#include "support/TestWorld.h"

namespace {

struct WindowRun {
    Catalogue c = loadCatalogue(TRIAD_SOURCE_CONTENT);
    testing_support::TestWorld t;
    explicit WindowRun(int level = 0) {
        t.world.screenWidth = 1080;
        t.world.screenHeight = 1920;
        scenes::registerScenes(t.world, c);
        t.world.loadSceneNow("MENU");
        t.frames(10);
        EXPECT_EQ(scenes::prepareBattle(t.world, level, {1, 2, 3}), "");
        t.world.loadSceneNow("MAIN");
    }
    // Runs a script; returns its exit status, and its error lines in *err.
    int run(const std::string& text, std::string* errors = nullptr) {
        testing_support::ScriptRun r =
            testing_support::runScript(t.world, text, TRIAD_SOURCE_CONTENT);
        if (errors) *errors = r.err;
        return r.rc;
    }
    RUK_Battle& battle() { return *t.world.findComponents<RUK_Battle>().front(); }
    RUK_UIBattle& ui() { return *battle().uiBattle; }
    std::string tapOn(const std::string& name) {
        engine::ScreenRect r = t.world.findAny(name)->screenRect();
        return fmt::format("tap {} {}\n", int(r.x + r.w / 2), int(r.y + r.h / 2));
    }
};

}  // namespace

TEST(BattleWindows, PauseTakesEveryTouchAndEscapeOpensAndClosesIt) {
    WindowRun r;
    ASSERT_EQ(r.run("frames 2\n"), 0);
    RUK_Battle& b = r.battle();
    ASSERT_EQ(b.indexTurn, 0);
    const std::string tapPass = r.tapOn("PASS");
    const float clock = b.levelManager->timer;

    ASSERT_EQ(r.run("click openPause\nwait 0.3\n" + tapPass + "tile 2 1\nwait 0.2\n"), 0);
    EXPECT_TRUE(r.ui().pauseFrame->activeInHierarchy());
    EXPECT_EQ(b.indexTurn, 0);
    EXPECT_TRUE(b.isTurn);
    EXPECT_NE(b.actualPosTarget, engine::Vec2(2, 1));
    EXPECT_GT(b.levelManager->timer, clock);  // the pause stops nothing
    // A script's click is blocked as the tap was, and says by what.
    std::string errors;
    EXPECT_EQ(r.run("click PASS\n", &errors), 2);
    EXPECT_NE(errors.find("script:1: click PASS: object PASS is covered by modalShade"),
              std::string::npos)
        << errors;
    EXPECT_EQ(b.indexTurn, 0);

    ASSERT_EQ(r.run("key escape\nwait 0.3\n"), 0);
    EXPECT_FALSE(r.ui().pauseFrame->activeInHierarchy());
    ASSERT_EQ(r.run("key escape\nframes 1\n"), 0);
    EXPECT_TRUE(r.ui().pauseFrame->activeInHierarchy());
    ASSERT_EQ(r.run("key escape\nwait 0.3\n" + tapPass + "frames 2\n"), 0);
    EXPECT_FALSE(r.ui().pauseFrame->activeInHierarchy());
    EXPECT_EQ(b.indexTurn, 1);
}

TEST(BattleWindows, EnemyTurnDimsTheTabs) {
    WindowRun r;
    ASSERT_EQ(r.run("frames 2\nclick PASS\nwait 0.1\nclick PASS\nwait 0.1\nclick PASS\nframes 2\n"),
              0);
    RUK_Battle& b = r.battle();
    ASSERT_FALSE(b.isPlayable);
    EXPECT_TRUE(r.t.world.findAny("enemyTurnBanner")->activeInHierarchy());
    EXPECT_EQ(r.ui().textEnemyTurn->text, "Enemy's turn");
    for (const char* tab : {"setMove", "setCast", "setItem", "PASS"})
        EXPECT_EQ(r.t.world.click(tab), fmt::format("button {} is not interactable", tab));
}

TEST(BattleWindows, DefeatGreysThePortraitsAndRetryPaysNothing) {
    WindowRun r;
    ASSERT_EQ(r.run("frames 2\n"), 0);
    RUK_GameMaster& gm = *r.battle().gameMaster;
    const int coins = gm.coins;
    const auto party = gm.heroSelected;
    r.battle().charBoardList[1]->health = 0;
    ASSERT_EQ(r.run("frames 3\n"), 0);
    EXPECT_TRUE(r.t.world.findAny("charFallen_1")->activeInHierarchy());
    EXPECT_FALSE(r.t.world.findAny("charFallen_0")->activeInHierarchy());
    EXPECT_LT(r.ui().charImageAvatar[1]->color.r, 0.5f);

    for (auto& c : r.battle().charBoardList)
        if (c->type == HeroType::Hero) c->health = 0;
    ASSERT_EQ(r.run("wait 1\nkey escape\nframes 2\n"), 0);
    EXPECT_TRUE(r.ui().failedFrame->activeInHierarchy());
    EXPECT_FALSE(r.ui().pauseFrame->activeInHierarchy());
    ASSERT_EQ(r.run("click retry\nframes 3\n"), 0);
    RUK_Battle& again = r.battle();
    EXPECT_FALSE(again.levelManager->levelFinalized);
    EXPECT_EQ(gm.coins, coins);
    EXPECT_EQ(gm.heroSelected, party);
    ASSERT_GE(again.charBoardList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(again.charBoardList[i]->id, party[i]);
        EXPECT_TRUE(again.charBoardList[i]->isAlive);
    }
}

TEST(BattleWindows, MessagesStackOnPlatesWithoutCoveringEachOther) {
    WindowRun r;
    ASSERT_EQ(r.run("frames 2\nclick MOVE\nframes 20\nclick MOVE\nclick MOVE\nframes 1\n"), 0);
    std::vector<engine::Object*> shown;
    for (auto* t : r.t.world.findComponents<RUK_Text>()) shown.push_back(&t->object());
    ASSERT_EQ(shown.size(), 3u);
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            auto* a = shown[i]->get<RUK_Text>();
            engine::Vec2 ea = floatingTextExtent(a->text, a->meshText->fontSize) * 0.7f;
            engine::Vec2 pa{shown[i]->localPosition().x, shown[i]->localPosition().y};
            engine::Vec2 pb{shown[j]->localPosition().x, shown[j]->localPosition().y};
            EXPECT_GE(std::abs(pa.y - pb.y), ea.y) << i << " and " << j;
        }
    // The plate is dark and as wide as the text.
    auto* plate = shown[0]->children().front()->get<engine::Image>();
    ASSERT_NE(plate, nullptr);
    EXPECT_LT(plate->color.r + plate->color.g + plate->color.b, 0.3f);
    EXPECT_GT(plate->object().rect.sizeDelta.x, 300);
}

// Exit in the pause window asks first; its yes is not under Exit, so a second tap there does
// nothing; Escape and Stay close the question and keep the pause window; Leave leaves paying
// nothing; a battle already won leaves at once and is paid.
TEST(BattleWindows, LeavingAnUnfinishedBattleAsksFirst) {
    int coins = 0;
    {
        WindowRun r;
        ASSERT_EQ(r.run("frames 2\nclick openPause\nwait 0.3\n"), 0);
        RUK_GameMaster& gm = *r.battle().gameMaster;
        coins = gm.coins;
        const std::string tapExit = r.tapOn("askExit");
        ASSERT_EQ(r.run(tapExit + "wait 0.3\n"), 0);
        engine::Object* question = r.t.world.findAny("leaveFrame");
        ASSERT_TRUE(question->activeInHierarchy());
        EXPECT_EQ(r.t.world.findAny("leaveTitle")->get<engine::Label>()->text, "Leave the battle?");
        // The same spot tapped again answers nothing.
        ASSERT_EQ(r.run(tapExit + "wait 0.3\n"), 0);
        EXPECT_EQ(r.t.world.activeScene(), "MAIN");
        EXPECT_TRUE(question->activeInHierarchy());

        ASSERT_EQ(r.run("key escape\nwait 0.3\n"), 0);
        EXPECT_FALSE(question->activeInHierarchy());
        EXPECT_TRUE(r.ui().pauseFrame->activeInHierarchy());
        ASSERT_EQ(r.run("click askExit\nwait 0.3\nclick stayInBattle\nwait 0.3\n"), 0);
        EXPECT_FALSE(question->activeInHierarchy());
        ASSERT_EQ(r.run("click askExit\nwait 0.3\nclick exit\nframes 2\n"), 0);
        EXPECT_EQ(r.t.world.activeScene(), "MENU");
        EXPECT_EQ(gm.coins, coins);
        EXPECT_EQ(gm.heroSelected, (std::vector<int32_t>{0, 0, 0}));
    }
    // One game master at a time: a second one goes at once.
    WindowRun won;
    ASSERT_EQ(won.run("frames 2\n"), 0);
    for (auto& c : won.battle().charBoardList)
        if (c->type == HeroType::Enemy) c->health = 0;
    ASSERT_EQ(won.run("frames 3\nclick openPause\nwait 0.3\nclick askExit\nframes 2\n"), 0);
    EXPECT_EQ(won.t.world.activeScene(), "MENU");
    EXPECT_GT(won.t.world.findAny("Game_Master")->get<RUK_GameMaster>()->coins, coins);
}

TEST(BattleWindows, TheTurnCuesFollowWhoActsAndGiveWayToWindows) {
    WindowRun r;
    struct Step {
        const char* script;
        int tag;  // the hero panel whose tag shows, -1 none
        bool tabs, banner, shade;
    } steps[] = {
        {"frames 2\n", 0, true, false, false},
        {"click PASS\nwait 0.1\n", 1, true, false, false},
        {"click openPause\nwait 0.3\n", 1, true, false, true},  // the pause stops nothing
        {"key escape\nwait 0.3\n", 1, true, false, false},
        {"click PASS\nwait 0.1\nclick PASS\nframes 2\n", -1, false, true, false},
        {"click openPause\nframes 2\n", -1, false, false, true},
        {"key escape\nwait 0.3\n", -1, false, true, false},
    };
    for (const Step& k : steps) {
        ASSERT_EQ(r.run(k.script), 0) << k.script;
        const TurnCues& cues = *r.t.world.findComponents<TurnCues>().front();
        int tag = -1;
        for (size_t i = 0; i < cues.turnTags.size(); ++i)
            if (cues.turnTags[i]->activeSelf()) tag = int(i);
        EXPECT_EQ(tag, k.tag) << k.script;
        for (const engine::Button* tab : cues.tabs)
            EXPECT_EQ(tab->interactable, k.tabs) << k.script;
        EXPECT_EQ(cues.enemyBanner->activeSelf(), k.banner) << k.script;
        EXPECT_EQ(cues.shade->enabled, k.shade) << k.script;
    }
    // Decided on an enemy's turn: nobody acts, and the victory window takes the touches.
    for (auto& c : r.battle().charBoardList)
        if (c->type == HeroType::Enemy) c->health = 0;
    ASSERT_EQ(r.run("wait 4\n"), 0);
    ASSERT_TRUE(r.ui().wonFrame->activeInHierarchy());
    const TurnCues& cues = *r.t.world.findComponents<TurnCues>().front();
    for (const engine::Object* t : cues.turnTags) EXPECT_FALSE(t->activeSelf());
    for (const engine::Button* tab : cues.tabs) EXPECT_FALSE(tab->interactable);
    EXPECT_FALSE(cues.enemyBanner->activeSelf());
    EXPECT_TRUE(cues.shade->enabled);
}
