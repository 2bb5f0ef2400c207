// The level's outcome and the payment [battle]:
// - victory with three and with one survivor: the window 3 s after, its texts and loot, the
//   gauge's steps, the continue button, no doubling offer without an advertising controller
// - leaving a won battle pays coins, experience with level-ups, the unlock, the loot, the
//   counters, and saves it; an accepted offer pays twice; the window's hero rows said so first
// - both sides falling in one frame is a defeat: the window, levelsFailed, and leaving pays and
//   saves nothing although no enemy is left
// - the running clock label, stopped by the outcome
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "battle/RUK_Level.h"
#include "fixtures/battle/BattleWorld.h"
#include "state/save/SaveFile.h"

using battle_tests::BattleWorld;

namespace {

RUK_Level& level(BattleWorld& t) {
    return *t.battle().levelManager;
}

std::string bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Kills the given combatants in one frame and runs until the outcome is decided; returns the
// game time of that frame.
double fall(BattleWorld& t, std::vector<size_t> who) {
    for (size_t i : who) t.at(i).health = 0;
    for (int i = 0; i < 10 && !level(t).levelFinalized; ++i) t.frames(1);
    EXPECT_TRUE(level(t).levelFinalized);
    return t.world.time.time;
}

void runUntil(BattleWorld& t, double time) {
    while (t.world.time.time < time) t.frames(1);
}

}  // namespace

TEST(BattleOutcome, VictoryWindowAndGauge) {
    struct Case {
        std::vector<size_t> fallen;
        const char* exp;
        std::vector<float> fills;
    } cases[] = {{{3, 4}, "150 <size=140>XP.</size>", {0.34f, 0.66f, 1}},
                 {{1, 2, 3, 4}, "50 <size=140>XP.</size>", {0.34f}}};
    for (const auto& k : cases) {
        BattleWorld t;
        t.enter(0);
        RUK_UIBattle& ui = t.ui();
        const double won = fall(t, k.fallen);
        EXPECT_FALSE(level(t).isChrono);
        runUntil(t, won + 2.9);
        EXPECT_FALSE(ui.wonFrame->activeSelf());
        runUntil(t, won + 3.05);
        ASSERT_TRUE(ui.wonFrame->activeSelf());
        EXPECT_EQ(ui.wonAnimFrame->current(), "OPEN");
        EXPECT_EQ(ui.wonTextCoins->text, "10 <size=140>Coins</size>");
        EXPECT_EQ(ui.wonTextExp->text, k.exp);
        EXPECT_EQ(ui.imageLootIcon->sprite, "item1");
        EXPECT_EQ(ui.textLootName->text, "Potion");
        EXPECT_EQ(ui.wonTimerText->text, ui.charTimerText->text);
        EXPECT_EQ(ui.wonGemImage->fillAmount, 0);
        EXPECT_FALSE(ui.wonContinueButton->interactable);
        // The steps come 1.5 s after the window opens, every 0.5 s.
        for (size_t i = 0; i < k.fills.size(); ++i) {
            runUntil(t, won + 4.55 + 0.5 * double(i));
            EXPECT_FLOAT_EQ(ui.wonGemImage->fillAmount, k.fills[i]) << i;
        }
        const double usable = won + 4.5 + 0.5 * double(k.fills.size());
        runUntil(t, usable - 0.05);
        EXPECT_FALSE(ui.wonContinueButton->interactable);
        runUntil(t, usable + 0.05);
        EXPECT_TRUE(ui.wonContinueButton->interactable);
        // The advertising controller is there, with no video loaded: no offer to double.
        EXPECT_FALSE(ui.frameReward->activeSelf());
        ASSERT_NE(level(t).ads, nullptr);
        EXPECT_FALSE(level(t).ads->adIsReady);
    }
}

TEST(BattleOutcome, LeavingAWonBattlePaysAndSaves) {
    for (int multiplier : {1, 2}) {
        BattleWorld t;
        t.enter(0);
        RUK_GameMaster& gm = t.gm();
        const int coins = gm.coins;
        fall(t, {3, 4});
        t.seconds(6.1f);
        if (multiplier == 2) level(t).yesAddReward();
        t.frames(1);
        // The window's rows say what leaving pays each hero, the offer's doubling included.
        std::vector<std::string> shown;
        for (int i = 0; i < 3; ++i)
            for (const char* row : {"wonHeroExp_{}", "wonHeroLevel_{}"})
                shown.push_back(
                    t.world.findAny(fmt::format(fmt::runtime(row), i))->get<engine::Label>()->text);
        t.click("exit");
        EXPECT_EQ(gm.coins, coins + 10 * multiplier);
        EXPECT_EQ(int(gm.appTrys), 1);
        EXPECT_TRUE(gm.isDisponible[1]);
        EXPECT_EQ(gm.inventory[0], 1);
        EXPECT_EQ(gm.itemWon, 1);
        EXPECT_EQ(gm.bossName, "101");
        // 150 (or 300) experience from level 1: the first threshold is the table's.
        const int gained = 150 * multiplier;
        for (int id : {1, 2, 3}) {
            const CharaterSave& rec = gm.charData[size_t(gm.getPositionCharSavedListByID(id))];
            int level = 1, exp = gained, skills = 0;
            while (exp >= gm.levelsEXP[size_t(level - 1)])
                exp -= gm.levelsEXP[size_t(level++ - 1)], skills += 2;
            EXPECT_EQ(rec.level, level) << id;
            EXPECT_EQ(rec.exp, exp) << id;
            const size_t row = size_t(id - 1) * 2;
            EXPECT_EQ(shown[row],
                      fmt::format("{} +{} XP", gm.charList[size_t(id - 1)].heroName, gained));
            EXPECT_EQ(shown[row + 1],
                      skills ? fmt::format("Level {}! +{} skill points", level, skills) : "");
        }
        EXPECT_EQ(gm.heroSelected, (std::vector<int32_t>{0, 0, 0}));

        DatosAGuardar saved;
        std::string reason;
        gm.flushSaves();
        loadSaveFile(gm.pathReference, saved, reason);
        EXPECT_EQ(saved.gold, gm.coins) << reason;
        EXPECT_EQ(saved.inventory, gm.inventory);
        EXPECT_EQ(saved.charData, gm.charData);
        EXPECT_EQ(saved.isDisponible, gm.isDisponible);
    }
}

TEST(BattleOutcome, BothSidesFallingIsADefeat) {
    BattleWorld t;
    t.enter(0);
    RUK_GameMaster& gm = t.gm();
    RUK_UIBattle& ui = t.ui();
    const std::string before = bytes(gm.pathReference);
    const int coins = gm.coins, failed = gm.levelsFailed;
    const std::vector<int32_t> inventory = gm.inventory;
    fall(t, {0, 1, 2, 3, 4});
    EXPECT_TRUE(ui.failedFrame->activeSelf());
    EXPECT_EQ(ui.failedAnimFrame->current(), "OPEN");
    EXPECT_EQ(gm.levelsFailed, failed + 1);
    EXPECT_FALSE(level(t).isChrono);
    t.seconds(4);
    EXPECT_FALSE(ui.wonFrame->activeSelf());
    EXPECT_EQ(gm.levelsFailed, failed + 1);
    t.click("exit");
    EXPECT_EQ(gm.coins, coins);
    EXPECT_EQ(int(gm.appTrys), 0);
    EXPECT_EQ(gm.inventory, inventory);
    EXPECT_EQ(bytes(gm.pathReference), before);
}

TEST(BattleOutcome, ClockRunsUntilTheOutcome) {
    BattleWorld t;
    t.enter(0);
    t.seconds(1.5f);
    EXPECT_EQ(t.ui().charTimerText->text, "00 : 01");
    fall(t, {0, 1, 2});
    t.seconds(2);
    EXPECT_EQ(t.ui().charTimerText->text, "00 : 01");
}
