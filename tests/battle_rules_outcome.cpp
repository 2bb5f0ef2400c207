// Level outcome and rewards [battle]:
// - the loot roll: highest roll wins, the earlier of equal rolls, a single item always
// - the clock labels, the crystal fills, defeat when both sides fall together
// - the victory and offer windows' texts
// - experience: the worked example, 500 and 600 from level 1, the doubled reward, the cap of
//   five levels, the maximum level and 0 experience there
// - a whole payment: coins, unlock, loot into the first free slot, itemWon, bossName, appTrys,
//   dead party members' share; nothing for a battle not won; the last level unlocks nothing;
//   a full inventory keeps its items; coins stop at the most there can be
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "battle/rules/Outcome.h"
#include "state/RUK_GameMaster.h"

using namespace rules;

TEST(BattleRulesOutcome, LootRoll) {
    struct Case {
        std::vector<int32_t> loot;
        std::vector<int> rolls;
        int32_t indexLoot, idLoot;
    } cases[] = {
        {{5, 6, 7}, {50, 70, 70}, 1, 6},
        {{5, 6}, {30, 30}, 0, 5},
        {{5, 6, 7}, {1, 2, 99}, 2, 7},
    };
    for (const auto& k : cases) {
        engine::Random random;
        for (int v : k.rolls) random.queue({v});
        const LootRoll l = randItemLoot(k.loot, random);
        EXPECT_EQ(l.indexLoot, k.indexLoot);
        EXPECT_EQ(l.idLoot, k.idLoot);
        EXPECT_EQ(l.randomLoot.size(), k.loot.size());
    }
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random random(seed);
        EXPECT_EQ(randItemLoot({9}, random).idLoot, 9) << seed;
    }
}

TEST(BattleRulesOutcome, ClockLabels) {
    struct Case {
        float timer;
        const char* text;
        float minutes, seconds;
    } cases[] = {
        {0, "00 : 00", 0, 0},   {9, "00 : 09", 0, 9},   {59.9f, "00 : 59", 0, 59},
        {60, "01 : 00", 1, 0},  {75, "01 : 15", 1, 15}, {599, "09 : 59", 9, 59},
        {600, "10 : 0", 10, 0}, {605, "10 : 5", 10, 5}, {671, "11 : 11", 11, 11},
    };
    for (const auto& k : cases) {
        const Clock c = clockText(k.timer);
        EXPECT_EQ(c.text, k.text) << k.timer;
        EXPECT_EQ(c.minutes, k.minutes) << k.timer;
        EXPECT_EQ(c.seconds, k.seconds) << k.timer;
    }
}

TEST(BattleRulesOutcome, GaugeOutcomeAndTexts) {
    EXPECT_EQ(crystalFills(1), (std::vector<float>{0.34f}));
    EXPECT_EQ(crystalFills(2), (std::vector<float>{0.34f, 0.66f}));
    EXPECT_EQ(crystalFills(3), (std::vector<float>{0.34f, 0.66f, 1.0f}));
    EXPECT_TRUE(crystalFills(0).empty());
    EXPECT_TRUE(crystalFills(4).empty());

    EXPECT_EQ(levelOutcome(0, 0, false), Outcome::Defeat);
    EXPECT_EQ(levelOutcome(0, 2, false), Outcome::Defeat);
    EXPECT_EQ(levelOutcome(1, 0, false), Outcome::Victory);
    EXPECT_EQ(levelOutcome(1, 1, false), Outcome::Undecided);
    EXPECT_EQ(levelOutcome(0, 0, true), Outcome::Undecided);

    EXPECT_EQ(coinsText(40, "Gold"), "40 <size=140>Gold</size>");
    EXPECT_EQ(expText(300, "EXP"), "300 <size=140>EXP.</size>");
}

namespace {

// A game master with the real experience table (150, 400, 750, 1200, 1750, ...), three levels
// and a party of heroes 1, 2, 3 at level 1.
struct Progress {
    RUK_GameMaster gm;
    Progress() {
        gm.maxLevel = 10;
        gm.loadLevelsToArray();
        gm.levelsData.resize(3);
        gm.isDisponible = {true, false, false};
        gm.inventory.assign(RUK_GameMaster::kInventorySlots, 0);
        gm.heroSelected = {1, 2, 3};
        for (int32_t id : {1, 2, 3, 4})
            gm.charData.emplace_back("", id, 1, 0, 0, 0, 0, 0, 0, 0, true);
    }
    CharaterSave& hero(int32_t id) {
        return gm.charData[size_t(gm.getPositionCharSavedListByID(id))];
    }
};

}  // namespace

TEST(BattleRulesOutcome, ExperienceAndLevelUps) {
    struct Case {
        const char* what;
        int32_t level, exp;
        int64_t gained;
        int32_t levelAfter, expAfter, skills;
    } cases[] = {
        {"300: one level", 1, 0, 300, 2, 150, 2},
        {"500: one level", 1, 0, 500, 2, 350, 2},
        {"600: two levels", 1, 0, 600, 3, 50, 4},
        {"at most five levels", 1, 0, 1000000, 6, 1000000 - 4250, 10},
        {"stops at the maximum", 8, 0, 1000000, 10, 1000000 - 4400 - 5600, 4},
        {"nothing at the maximum", 10, 0, 500, 10, 0, 0},
        {"a level outside the table levels nothing", 0, 0, 500, 0, 500, 0},
    };
    for (const auto& k : cases) {
        Progress p;
        CharaterSave rec("", 1, k.level, k.exp, 0, 0, 0, 0, 0, 0, true);
        addExperience(rec, k.gained, p.gm.levelsEXP, p.gm.maxLevel);
        EXPECT_EQ(rec.level, k.levelAfter) << k.what;
        EXPECT_EQ(rec.exp, k.expAfter) << k.what;
        EXPECT_EQ(rec.skills, k.skills) << k.what;
    }
}

TEST(BattleRulesOutcome, PaysAWonBattle) {
    Progress p;
    p.gm.coins = 10;
    p.gm.inventory[0] = 8;
    p.hero(3).level = 8;
    // Two survivors, the offer accepted: 2 x 125 x 2 = 500 each, the dead hero too.
    const Reward r{2, 0, 2, 125, 40, 6, 117};
    ASSERT_TRUE(addRewards(p.gm, r));
    EXPECT_EQ(p.gm.coins, 90);
    EXPECT_TRUE(p.gm.isDisponible[1]);
    EXPECT_FALSE(p.gm.isDisponible[2]);
    EXPECT_EQ(p.gm.inventory[0], 8);
    EXPECT_EQ(p.gm.inventory[1], 6);
    EXPECT_EQ(p.gm.itemWon, 6);
    EXPECT_EQ(p.gm.bossName, "117");
    EXPECT_EQ(p.gm.appTrys, 1);
    for (int32_t id : {1, 2}) {
        EXPECT_EQ(p.hero(id).level, 2) << id;
        EXPECT_EQ(p.hero(id).exp, 350) << id;
        EXPECT_EQ(p.hero(id).skills, 2) << id;
    }
    EXPECT_EQ(p.hero(3).level, 8);  // 500 < 4400
    EXPECT_EQ(p.hero(3).exp, 500);
    EXPECT_EQ(p.hero(4).exp, 0);  // not in the party
}

TEST(BattleRulesOutcome, PaymentEdges) {
    {
        Progress p;
        const std::vector<CharaterSave> before = p.gm.charData;
        EXPECT_FALSE(addRewards(p.gm, {1, 1, 3, 100, 40, 6, 117}));
        EXPECT_EQ(p.gm.coins, 0);
        EXPECT_EQ(p.gm.appTrys, 0);
        EXPECT_EQ(p.gm.charData, before);
        EXPECT_EQ(p.gm.itemWon, 0);
        EXPECT_FALSE(p.gm.isDisponible[1]);
    }
    {
        Progress p;
        p.gm.indexLevel = 2;
        ASSERT_TRUE(addRewards(p.gm, {1, 0, 3, 100, 40, 6, 117}));
        EXPECT_EQ(p.gm.isDisponible, (std::vector<bool>{true, false, false}));
    }
    {
        Progress p;
        p.gm.inventory.assign(RUK_GameMaster::kInventorySlots, 5);
        p.gm.itemWon = 7;
        ASSERT_TRUE(addRewards(p.gm, {1, 0, 3, 100, 40, 6, 117}));
        EXPECT_EQ(p.gm.inventory, std::vector<int32_t>(RUK_GameMaster::kInventorySlots, 5));
        EXPECT_EQ(p.gm.itemWon, 7);
        EXPECT_EQ(p.gm.coins, 40);
        EXPECT_EQ(p.hero(1).level, 2);
    }
    {
        // A purse near the most coins there can be: the doubled reward stops there.
        Progress p;
        p.gm.coins = std::numeric_limits<int32_t>::max() - 5;
        ASSERT_TRUE(addRewards(p.gm, {2, 0, 3, 100, 10, 6, 117}));
        EXPECT_EQ(p.gm.coins, std::numeric_limits<int32_t>::max());
    }
}
