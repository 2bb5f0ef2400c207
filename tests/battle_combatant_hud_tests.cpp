// The combatant and the HUD [battle]:
// - caps after a heal; animation priority with no repeated cross-fade; "WALK" after the agent moves
// - the hit sound: enemies only, once per reaction; death: health 0, tile -1, never acts again
// - the end-of-turn cast timer: 1 s in one column, 3 s six units across
// - the hero panel texts and fills (37.456 of 120); the enemy panel; setLanguage; exit
// - the panels follow a value, the language and the enemy shown as they change, frame by frame
// - a floating text rises and fades out on its plate
// - a health bar over every living combatant, following it, the enemies' marked
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "battle/FloatUp.h"
#include "fixtures/battle/BattleWorld.h"

using battle_tests::BattleWorld;

TEST(BattleCombatant, CapsAnimationAndWalking) {
    BattleWorld t;
    t.enter(0);
    RUK_HeroBoard& h = t.at(0);
    h.health = h.maxHealth + 30;
    h.mana = h.maxMana + 5;
    t.frames(1);
    EXPECT_FLOAT_EQ(h.health, h.maxHealth);
    EXPECT_FLOAT_EQ(h.mana, h.maxMana);

    int fades = h.myAnim->crossFadeCount();
    h.isSpell = true;
    h.isHit = true;
    t.frames(2);
    EXPECT_EQ(h.myAnim->current(), "HIT");
    EXPECT_EQ(h.myAnim->crossFadeCount(), fades + 1);  // the unchanged state fades no more
    h.isHit = false;
    t.frames(1);
    EXPECT_EQ(h.myAnim->current(), "CAST");
    h.isSpell = false;
    t.frames(1);

    t.battle().actualPosTarget = {2, 1};
    t.click("MOVE");  // frame n: the agent has its destination and a velocity
    EXPECT_GT(h.velocity, 0);
    EXPECT_FALSE(h.isMove);
    t.frames(1);  // n + 1: walking, from the velocity of frame n
    EXPECT_TRUE(h.isMove);
    EXPECT_NE(h.myAnim->current(), "WALK");  // the state is chosen before walking is measured
    t.frames(1);
    EXPECT_EQ(h.myAnim->current(), "WALK");
}

TEST(BattleCombatant, HitSoundAndDeath) {
    BattleWorld t;
    t.enter(0);
    t.world.takeSounds();
    RUK_HeroBoard& e = t.at(3);
    e.startSequence(e.hitAnim());
    t.frames(10);
    e.startSequence(e.hitAnim());  // a second hit during the first reaction
    auto sounds = t.world.takeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].clip, "hit");
    t.frames(25);  // the first reaction ends after 0.5 s and clears the flag for both
    EXPECT_FALSE(e.isHit);
    t.at(0).startSequence(t.at(0).hitAnim());
    EXPECT_TRUE(t.world.takeSounds().empty());  // heroes make no sound

    e.health = -4;
    t.frames(1);
    EXPECT_FLOAT_EQ(e.health, 0);
    EXPECT_FALSE(e.isAlive);
    EXPECT_EQ(*t.battle().cell(e.myPos), -1);
    EXPECT_FALSE(e.myNav->enabled);
    t.frames(1);
    EXPECT_EQ(e.myAnim->current(), "DIE");
    RUK_Battle& b = t.battle();
    for (int turn = 0; turn < 8; ++turn) {
        b.isTurn = false;
        t.frames(1);
        EXPECT_NE(b.indexTurn, 3);
    }
}

TEST(BattleCombatant, CastTimerUsesWorldXY) {
    struct Case {
        engine::Vec3 target;
        float before, after;
    } cases[] = {{{2, 0, 5}, 0.95f, 1.05f}, {{8, 0, 1}, 2.95f, 3.05f}};
    for (const auto& k : cases) {
        BattleWorld t;
        t.enter(0);
        RUK_Battle& b = t.battle();
        RUK_HeroBoard& c = t.at(0);
        c.myNav->enabled = false;
        c.object().setPosition({2, 0, 1});
        t.at(3).object().setPosition(k.target);
        b.charBoardTarget = {&t.at(3)};
        c.isMotion = true;
        b.startSequence(c.timerNextTurnCast());
        t.seconds(k.before);
        EXPECT_TRUE(c.isMotion) << k.target.x;
        EXPECT_TRUE(b.isTurn);
        t.seconds(k.after - k.before);
        EXPECT_FALSE(c.isMotion) << k.target.x;
    }
}

TEST(BattleHud, PanelsLabelsAndExit) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    RUK_UIBattle& ui = t.ui();
    t.at(1).maxHealth = 120;
    t.at(1).health = 37.456f;
    t.frames(1);
    EXPECT_EQ(ui.charTextHealth[1]->text, "HP: <size=180>37.46 / 120</size>");
    EXPECT_NEAR(ui.charImageBarHealth[1]->fillAmount, 0.3121f, 1e-3f);
    EXPECT_EQ(ui.charTextMana[0]->text, "MP: <size=180>30 / 30</size>");

    // During an enemy's turn the stats panel names the acting enemy.
    b.indexTurn = 3;
    b.isTurn = false;
    t.frames(1);
    ASSERT_EQ(b.indexTurn, 4);
    EXPECT_EQ(ui.textNameStats->text, "Slime Lv - <size=180>2</size>");
    EXPECT_EQ(ui.textNameStats->color, ui.epicityColor[1]);
    EXPECT_EQ(ui.textHealthStats->text, "HP: <size=180>75 / 75</size>");

    EXPECT_EQ(ui.textNameLevel->text, "Meadows");
    EXPECT_EQ(ui.textWinButton->text, "en O7");
    EXPECT_EQ(ui.textFailedButton->text, "en O8");
    EXPECT_EQ(ui.textRewardYes->text, "en J7");

    t.click("openPause");
    EXPECT_EQ(ui.pauseAnimFrame->current(), "OPEN");
    t.click("askExit");
    t.click("exit");
    t.frames(1);
    EXPECT_EQ(t.world.activeScene(), "MENU");
    EXPECT_EQ(t.gm().heroSelected, (std::vector<int32_t>{0, 0, 0}));
}

// The panels keep their texts while nothing changes; each change shows in the next frame.
TEST(BattleHud, PanelsFollowEveryChange) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    RUK_UIBattle& ui = t.ui();
    t.frames(2);
    EXPECT_EQ(ui.charTextMana[0]->text, "MP: <size=180>30 / 30</size>");
    t.at(0).mana = 12.5f;
    t.frames(1);
    EXPECT_EQ(ui.charTextMana[0]->text, "MP: <size=180>12.5 / 30</size>");
    t.at(0).maxMana = 40;
    t.frames(1);
    EXPECT_EQ(ui.charTextMana[0]->text, "MP: <size=180>12.5 / 40</size>");
    ui.charTextMana[0]->text = "";  // written over by someone else: the refresh puts it back
    t.frames(1);
    EXPECT_EQ(ui.charTextMana[0]->text, "MP: <size=180>12.5 / 40</size>");
    t.gm().language = Language::es;
    t.frames(1);
    EXPECT_EQ(ui.charTextMana[0]->text, "PM: <size=180>12.5 / 40</size>");

    // One enemy's turn, then the next one's: the stats panel shows each.
    t.at(3).health = 20;
    b.indexTurn = 2;
    b.isTurn = false;
    t.frames(1);
    ASSERT_EQ(b.indexTurn, 3);
    EXPECT_EQ(ui.textHealthStats->text, "PV: <size=180>20 / 75</size>");
    EXPECT_EQ(ui.textNameStats->text, "Limo Nv - <size=180>2</size>");
    b.isTurn = false;
    t.frames(1);
    ASSERT_EQ(b.indexTurn, 4);
    EXPECT_EQ(ui.textHealthStats->text, "PV: <size=180>75 / 75</size>");
    t.gm().language = Language::en;
    t.frames(1);
    EXPECT_EQ(ui.textNameStats->text, "Slime Lv - <size=180>2</size>");
}

TEST(BattleHud, AFloatingTextRisesAndFadesOnItsPlate) {
    BattleWorld t;
    t.enter(0);
    t.click("MOVE");  // refused: no target
    const std::vector<RUK_Text*> texts = t.world.findComponents<RUK_Text>();
    ASSERT_EQ(texts.size(), 1u);
    engine::Object& o = texts[0]->object();
    const FloatUp& up = *o.get<FloatUp>();
    const float y = o.localPosition().y;
    t.seconds(1.0f);
    EXPECT_EQ(up.label->color.a, 1);
    EXPECT_NEAR(o.localPosition().y - y, 90, 3);  // 90 a second
    EXPECT_GT(up.plate->object().rect.sizeDelta.x, 0);
    t.seconds(0.6f);  // 0.4 s into its 0.8 s fade
    EXPECT_NEAR(up.label->color.a, 0.5f, 0.05f);
    EXPECT_NEAR(up.plate->color.a, 0.92f * up.label->color.a, 1e-5f);
}

// A bar over every living combatant, filled by its health, following it as it walks, gone when
// it falls; the enemies' bars carry the danger mark, the heroes' do not.
TEST(BattleHud, EveryCombatantCarriesAHealthBar) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    t.at(3).health = t.at(3).maxHealth / 4;
    t.frames(1);
    auto bar = [&](size_t i) { return t.world.findAny(fmt::format("boardHealth_{}", i)); };
    auto near = [&](size_t i) {
        const engine::Vec2 over = t.screenOf(t.at(i).object().position());
        const engine::Vec2 at = bar(i)->screenPosition();
        return std::abs(at.x - over.x) < 2 && at.y < over.y;
    };
    for (size_t i = 0; i < b.charBoardList.size(); ++i) {
        ASSERT_TRUE(bar(i) && bar(i)->activeInHierarchy()) << i;
        EXPECT_TRUE(near(i)) << i;
        const float fill =
            t.world.findAny(fmt::format("boardHealthFill_{}", i))->get<engine::Image>()->fillAmount;
        EXPECT_FLOAT_EQ(fill, i == 3 ? 0.25f : 1) << i;
        EXPECT_EQ(t.world.findAny(fmt::format("boardHealthMark_{}", i))->activeSelf(),
                  t.at(i).type == HeroType::Enemy)
            << i;
    }
    EXPECT_FALSE(bar(b.charBoardList.size())->activeInHierarchy());

    t.click("setMove");
    t.touchTile(2, 1);
    t.step({});
    t.click("MOVE");
    t.seconds(1);
    EXPECT_TRUE(near(0));
    t.at(4).health = 0;
    t.frames(2);
    EXPECT_FALSE(bar(4)->activeInHierarchy());
}
