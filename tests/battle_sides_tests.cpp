// The combatants' sides and a combatant taken out of the battle [battle]:
// - a combatant whose object is destroyed mid-turn (its own or another's), mid-cast (caster or
//   target) and mid-enemy-turn is skipped by the turn order, the picking, the HUD, the aids and
//   the auto-player: the turn goes on to the next one, a turn begun after it is not cut short,
//   and the battle plays on with every aid shown
// - a party slot left empty at set-up: the enemies follow the heroes placed, and none of them
//   is taken for a hero by the HUD, the AI's chase or the reward's boss
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "battle/RUK_AI.h"
#include "battle/RUK_Level.h"
#include "fixtures/battle/BattleWorld.h"
#include "tools/AutoPlayer.h"

using battle_tests::BattleWorld;

namespace {

void everyAidOn(BattleWorld& t) {
    std::ofstream(t.data.file("settings.json"))
        << R"({"damageForecast": true, "dangerZone": true, "turnOrder": true, "battleLog": true})";
}

// The acting hero throws its first spell at the magical enemy; `wait` frames go by.
void throwAtTheMage(BattleWorld& t, int wait) {
    t.click("setCast");
    t.touchTile(5, 2);
    t.click("SPELL_0");
    t.frames(wait);
}

std::string label(BattleWorld& t, const std::string& name) {
    return t.world.findAny(name)->get<engine::Label>()->text;
}

}  // namespace

TEST(BattleSides, ACombatantTakenOutIsSkippedEverywhere) {
    // Level 0: H1, H2, H3, then the magical E101 on (5, 2) and the physical E104 on (7, 6).
    struct Case {
        const char* what;
        int out;  // the place in the turn order of the one taken out
        // Brings the battle to the moment, then the take-out; what the turn is right after.
        std::function<void(BattleWorld&)> before;
        int turnAfter;
    } cases[] = {
        {"a bystander during a hero's turn", 2, [](BattleWorld& t) { t.click("setCast"); }, 0},
        {"the acting hero", 0, [](BattleWorld&) {}, 1},
        {"the caster during its wind-up", 0, [](BattleWorld& t) { throwAtTheMage(t, 3); }, 1},
        // The caster's own timer ends its turn, as always.
        {"the target of a spell in flight", 3, [](BattleWorld& t) { throwAtTheMage(t, 24); }, 0},
        {"the acting enemy during its wind-up", 3,
         [](BattleWorld& t) {
             for (int i = 0; i < 3; ++i) t.click("PASS");
             t.world.random.queue({1});  // it casts
             t.frames(1);
             ASSERT_EQ(t.battle().indexTurn, 3);
             t.frames(2);
         },
         4},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        BattleWorld t;
        everyAidOn(t);
        t.enter(0);
        RUK_Battle& b = t.battle();
        k.before(t);
        t.world.destroy(t.at(size_t(k.out)).object());
        t.frames(2);
        ASSERT_TRUE(b.isTurn);
        EXPECT_EQ(b.indexTurn, k.turnAfter);
        // A turn that begins after the take-out runs its full length.
        t.seconds(0.25f);
        EXPECT_EQ(b.indexTurn, k.turnAfter);
        EXPECT_TRUE(b.isTurn);
        if (b.isPlayable) {
            // The picking over every tile, the one taken out stood on too.
            t.click("setCast");
            for (int c = 0; c < 8; ++c)
                for (int r = 0; r < 7; ++r) t.touchTile(c, r);
            t.click("setMove");
        }
        // The battle plays on to its end without the one taken out.
        tools::AutoPlayer player;
        for (int i = 0; i < 60 * 240 && !b.levelManager->levelFinalized; ++i) {
            t.step(player.next(t.world));
            if (b.isTurn) {
                EXPECT_NE(b.indexTurn, k.out);
            }
        }
        EXPECT_TRUE(b.levelManager->levelFinalized);
        EXPECT_GT(player.turns(), 3);
    }
}

TEST(BattleSides, APartySlotLeftEmptyMixesNoSides) {
    BattleWorld t;
    ASSERT_EQ(scenes::prepareBattle(t.world, 0, {1, 2, 3}), "");
    t.gm().heroSelected = {1, 0, 3};
    for (int d : battle_tests::defaultDraws()) t.world.random.queue({d});
    t.world.loadSceneNow("MAIN");
    t.frames(1);
    RUK_Battle& b = t.battle();
    ASSERT_EQ(b.charBoardList.size(), 4u);
    EXPECT_EQ(t.at(1).id, 3);
    EXPECT_EQ(t.at(2).id, 101);

    // The second panel is the second hero's, and the third shows no enemy.
    t.at(1).health = 7;
    t.at(2).health = 5;
    t.frames(1);
    EXPECT_EQ(label(t, "charTextAvatar_1").rfind(t.gm().charList[2].heroName, 0), 0u);
    EXPECT_NE(label(t, "charTextHealth_1").find("7"), std::string::npos);
    EXPECT_EQ(label(t, "charTextHealth_2").find("5"), std::string::npos);

    // An enemy chases a hero, whichever place of the party it drew at its start.
    RUK_AI& ai = *b.aiHelper;
    for (int drawn = 0; drawn < 3; ++drawn) {
        t.at(3).heroSelected = drawn;
        t.world.random.queue({0, 1, 0, 1});
        ai.randomEnemySelector(3);
        EXPECT_EQ(t.at(size_t(ai.iTar)).type, HeroType::Hero) << drawn;
    }

    // The boss of the reward is the first enemy placed.
    t.at(2).health = 0;
    t.at(3).health = 0;
    t.seconds(6.1f);
    ASSERT_TRUE(b.levelManager->levelFinalized);
    t.click("exit");
    EXPECT_EQ(t.gm().bossName, "101");
}
