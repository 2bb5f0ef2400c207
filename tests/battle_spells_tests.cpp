// Spells and the enemy's turns on the board [battle]:
// - the three refusals with their colours; mana and the board untouched
// - a throw: mana spent to exactly 0, damage at launch, health at arrival, sound fading in,
//   its critical kept through a plain hit worked out during its flight,
//   the explosion, the hit number, the turn's length
// - a blow: the worked example (14, a critical 24), a second blow dropped during the wait, a
//   throw started in that wait all the same
// - shields (capacity, buff icon, following the ally, a second one replacing the first) and a
//   heal capped on the next frame
// - an enemy's blow through a shield ("20", "-3", health -4) in colour 3, mana unchanged
// - an enemy's flying spell at the first living hero, in colour 2
// - an enemy's step: the grid at once, the turn 1.3 s after it began
// - a caster with no living hero: "ALL HERO ARE DEAD." and the turn never ends
// - an enemy whose spell is a Shield or a Heal deals that spell's value as a blow, and the
//   effect copied for it goes after a moment instead of staying on the hero
// - an enemy that is not in the catalogue: left out when placed, passes when handed a turn
#include <gtest/gtest.h>

#include "battle/RUK_AI.h"
#include "battle/RUK_Level.h"
#include "battle/RUK_SpellBoard.h"
#include "fixtures/battle/BattleWorld.h"

using battle_tests::BattleWorld;
using engine::Vec2;

namespace {

RUK_Text* lastText(BattleWorld& t) {
    auto all = t.world.findComponents<RUK_Text>();
    return all.empty() ? nullptr : all.back();
}

// The acting hero in Cast mode with the tile (c, r) touched.
void aim(BattleWorld& t, int c, int r) {
    t.click("setCast");
    t.touchTile(c, r);
}

float turnLength(RUK_HeroBoard& a, RUK_HeroBoard& b) {
    engine::Vec3 p = a.object().position(), q = b.object().position();
    return engine::distance(Vec2{p.x, p.y}, Vec2{q.x, q.y}) / 3 + 1;
}

}  // namespace

TEST(BattleSpells, RefusalsShowOneMessageAndChangeNothing) {
    struct Case {
        bool target;
        float mana;
        bool motion, enabled;
        const char* text;
        int colour;  // 0 white, 1 epicityColor[1], 2 red
    } cases[] = {{false, 0, false, true, "No target", 0},
                 {true, 1, false, true, "No mana", 1},
                 {true, 2, true, true, "Not here", 2},
                 {true, 2, false, false, "Not here", 2}};
    for (const auto& k : cases) {
        BattleWorld t;
        t.enter(0);
        RUK_Battle& b = t.battle();
        t.click("setCast");
        if (k.target) b.charBoardTarget = {&t.at(3)};
        b.enableSpell[0] = k.enabled;
        t.at(0).mana = k.mana;
        t.at(0).isMotion = k.motion;
        t.click("SPELL_0");
        RUK_Text* m = lastText(t);
        ASSERT_NE(m, nullptr) << k.text;
        EXPECT_EQ(m->text, k.text);
        engine::Color want[] = {engine::kWhite, b.uiBattle->epicityColor[1], {1, 0, 0, 1}};
        EXPECT_EQ(m->colorText.hex(), want[k.colour].hex()) << k.text;
        t.seconds(0.5f);
        EXPECT_EQ(t.at(0).mana, k.mana);
        EXPECT_TRUE(t.world.findComponents<RUK_SpellBoard>().empty());
        EXPECT_FALSE(b.isAction);
    }
}

TEST(BattleSpells, ThrowFliesAndHitsOnArrival) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    RUK_HeroBoard &hero = t.at(0), &enemy = t.at(3);  // enemy at (5, 2), armour 0 (counted as 1)
    aim(t, 5, 2);
    ASSERT_TRUE(b.enableSpell[0]);
    hero.mana = 2;  // spell 1 costs 2 x level 1: exactly enough
    const float health = enemy.health;
    t.world.random.queue({99});  // no critical
    t.click("SPELL_0");
    EXPECT_TRUE(hero.isMotion);
    EXPECT_TRUE(hero.isSpell);
    EXPECT_EQ(hero.target, &enemy.object());
    t.seconds(0.3f);
    auto boards = t.world.findComponents<RUK_SpellBoard>();
    ASSERT_EQ(boards.size(), 1u);
    RUK_SpellBoard& s = *boards[0];
    EXPECT_EQ(hero.mana, 0);
    // (1/5) x ((1 + 10 + 3) / 1 x 1.6487212) x 2 = 9.23 -> 10
    EXPECT_EQ(s.damage, 10);
    EXPECT_EQ(s.targetHero, &enemy);
    EXPECT_EQ(enemy.health, health);
    t.frames(6);
    EXPECT_NEAR(s.myAudio->volume, 0.2f, 0.05f);
    EXPECT_EQ(enemy.health, health);

    for (int i = 0; i < 300 && !t.world.findComponents<RUK_SpellBoard>().empty(); ++i) t.frames(1);
    EXPECT_TRUE(t.world.findComponents<RUK_SpellBoard>().empty());
    EXPECT_EQ(enemy.health, health - 10);
    EXPECT_TRUE(enemy.isHit);
    EXPECT_NE(t.world.findAny("boom"), nullptr);
    RUK_Text* n = lastText(t);
    EXPECT_EQ(n->text, "-10");
    EXPECT_EQ(n->colorText.hex(), b.colorComabat[0].hex());
    EXPECT_EQ(n->object().parent(), b.uiBattle->parentTextCombat);
}

TEST(BattleSpells, AThrowKeepsItsCriticalThroughAPlainHitDuringItsFlight) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    aim(t, 5, 2);
    t.world.random.queue({1});  // critical: 1 is under the hero's chance of 4.08
    t.click("SPELL_0");
    t.seconds(0.3f);
    ASSERT_EQ(t.world.findComponents<RUK_SpellBoard>().size(), 1u);
    // Another hit, not critical, is worked out while the spell flies.
    t.world.random.queue({99});
    b.getDamageToApply(t.at(4), 0, 3, 1, 1, 10);
    for (int i = 0; i < 300 && !t.world.findComponents<RUK_SpellBoard>().empty(); ++i) t.frames(1);
    // 9.23 + the critical 1 -> 11
    EXPECT_EQ(lastText(t)->text, "-11 CRIT");
}

TEST(BattleSpells, ThrowTurnLasts) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    aim(t, 5, 2);
    t.click("SPELL_0");
    const float length = 0.3f + turnLength(t.at(0), t.at(3));
    t.seconds(length - 0.05f);
    EXPECT_EQ(b.indexTurn, 0);
    t.seconds(0.1f);
    EXPECT_EQ(b.indexTurn, 1);
    EXPECT_FALSE(t.at(0).isMotion);
}

TEST(BattleSpells, BlowWorkedExample) {
    struct Case {
        int roll;
        float lost;
        const char* text;
    } cases[] = {{99, 14, "-14"}, {1, 24, "-24 CRIT"}};
    for (const auto& k : cases) {
        BattleWorld t;
        t.enter(0);
        RUK_Battle& b = t.battle();
        RUK_HeroBoard &hero = t.at(0), &enemy = t.at(3);
        t.place(3, {2, 1});
        hero.critical = 10;
        hero.hit = 20;
        hero.level = 5;
        hero.mana = hero.maxMana = 100;
        enemy.armor = 15;
        t.gm().spellList[1].value = 30;
        aim(t, 2, 1);
        ASSERT_TRUE(b.enableSpell[1]);
        const float health = enemy.health;
        t.click("SPELL_1");
        EXPECT_TRUE(b.isAction);
        EXPECT_FALSE(hero.isMotion);
        // A second blow in the wait is dropped; a throw is not (it has no such guard).
        t.click("SPELL_1");
        t.click("SPELL_0");
        EXPECT_TRUE(hero.isMotion);
        t.world.random.queue({99, k.roll});  // the throw rolls at 0.3 s, the blow at 0.7 s
        t.seconds(0.7f);
        EXPECT_FALSE(b.isAction);
        EXPECT_EQ(enemy.health, health - k.lost) << k.text;
        EXPECT_EQ(hero.mana, 100 - 20 - 10);  // one blow (4 x 5) and the throw (2 x 5)
        std::vector<std::string> numbers;
        for (auto* n : t.world.findComponents<RUK_Text>())
            if (n->object().parent() == b.uiBattle->parentTextCombat) numbers.push_back(n->text);
        EXPECT_EQ(numbers, std::vector<std::string>{k.text});
        EXPECT_EQ(t.world.findComponents<RUK_SpellBoard>().size(), 1u);
    }
}

TEST(BattleSpells, ShieldsAndHeals) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    for (int h : {0, 1}) t.gm().charList[size_t(h)].spellID = {1, 3, 4};
    t.place(1, {1, 2});
    t.place(2, {2, 1});
    RUK_HeroBoard& ally = t.at(0);

    // Hero 0 shields itself: 30 per level.
    aim(t, 1, 1);
    ASSERT_TRUE(b.enableSpell[1]);
    t.click("SPELL_1");
    t.seconds(0.2f);
    EXPECT_EQ(ally.shieldDamage, 30);
    EXPECT_TRUE(ally.isShield);
    ASSERT_NE(ally.shield, nullptr);
    EXPECT_EQ(ally.shield->parent(), &ally.object());
    EXPECT_EQ(b.uiBattle->charImageBuff[0]->sprite, "icon3");
    engine::Object* first = ally.shield;

    // Hero 1 shields it again when 5 is left: the new capacity replaces what was left.
    ally.shieldDamage = 5;
    for (int i = 0; i < 300 && b.indexTurn != 1; ++i) t.frames(1);
    aim(t, 1, 1);
    t.click("SPELL_1");
    t.seconds(0.2f);
    EXPECT_EQ(ally.shieldDamage, 30);
    EXPECT_NE(ally.shield, first);
    EXPECT_EQ(t.world.findComponents<RUK_HeroBoard>().size(), 5u);
    // The first shield's object is gone (compared by address only: its memory is freed).
    bool firstLeft = false;
    for (auto& o : t.world.objects()) firstLeft = firstLeft || o.get() == first;
    EXPECT_FALSE(firstLeft);

    // Hero 2 heals it by 40 from 10 under its maximum: "+40", then capped.
    for (int i = 0; i < 300 && b.indexTurn != 2; ++i) t.frames(1);
    ally.health = ally.maxHealth - 10;
    aim(t, 1, 1);
    ASSERT_TRUE(b.enableSpell[2]);
    t.click("SPELL_2");
    t.seconds(0.35f);
    RUK_Text* n = lastText(t);
    EXPECT_EQ(n->text, "+40");
    EXPECT_EQ(n->colorText.hex(), b.colorComabat[1].hex());
    t.frames(1);
    EXPECT_EQ(ally.health, ally.maxHealth);
}

TEST(BattleEnemyTurns, BlowThroughAShield) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    RUK_HeroBoard &hero = t.at(0), &enemy = t.at(4);  // 104, physical
    t.place(4, {2, 1});
    enemy.critical = 10;
    enemy.hit = 20;
    enemy.level = 5;
    t.gm().spellList[0].value = 30;
    hero.armor = 15;
    hero.shieldDamage = 20;
    hero.isShield = true;
    const float health = hero.health, mana = enemy.mana;
    t.world.random.queue({0, 1});  // spell button 0, a critical roll
    b.indexTurn = 3;
    b.isTurn = false;
    t.frames(1);
    ASSERT_EQ(b.indexTurn, 4);
    EXPECT_EQ(b.charBoardTarget, std::vector<engine::Ref<RUK_HeroBoard>>{&hero});
    EXPECT_TRUE(enemy.isSpell);
    t.frames(2);  // timerSpellReturn 0.8: the blow lands on the next frame
    EXPECT_EQ(hero.health, health - 4);
    EXPECT_EQ(hero.shieldDamage, 0);
    EXPECT_FALSE(hero.isShield);
    RUK_Text* n = lastText(t);
    EXPECT_EQ(n->text, "20 blocked \n-3 dmg");
    EXPECT_EQ(n->colorText.hex(), b.colorComabat[3].hex());
    EXPECT_EQ(enemy.mana, mana);
    t.seconds(turnLength(enemy, hero) - 0.1f);
    EXPECT_EQ(b.indexTurn, 4);
    t.seconds(0.2f);
    EXPECT_NE(b.indexTurn, 4);
}

TEST(BattleEnemyTurns, CasterThrowsAtTheFirstLivingHero) {
    for (size_t dead = 0; dead < 3; ++dead) {
        BattleWorld t;
        t.enter(0);
        RUK_Battle& b = t.battle();
        for (size_t d = 0; d < dead; ++d) t.at(d).health = 0;
        t.frames(1);
        RUK_HeroBoard &target = t.at(dead), &enemy = t.at(3);
        const float health = target.health, mana = enemy.mana;
        t.world.random.queue({80, 0, 99});  // cast, spell button 0, no critical
        b.indexTurn = 2;
        b.isTurn = false;
        t.frames(1);
        ASSERT_EQ(b.indexTurn, 3);
        ASSERT_EQ(b.charBoardTarget, std::vector<engine::Ref<RUK_HeroBoard>>{&target});
        t.seconds(0.15f);
        auto boards = t.world.findComponents<RUK_SpellBoard>();
        ASSERT_EQ(boards.size(), 1u);
        EXPECT_EQ(boards[0]->targetHero, &target);
        const float damage = boards[0]->damage;
        EXPECT_GT(damage, 0);
        for (int i = 0; i < 400 && !t.world.findComponents<RUK_SpellBoard>().empty(); ++i)
            t.frames(1);
        EXPECT_EQ(target.health, health - damage) << "dead " << dead;
        EXPECT_EQ(lastText(t)->colorText.hex(), b.colorComabat[2].hex());
        EXPECT_EQ(enemy.mana, mana);
    }
}

TEST(BattleEnemyTurns, StepTakesTheTileAtOnceAndTheTurnAfterOnePointThreeSeconds) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    RUK_HeroBoard& enemy = t.at(4);  // 104 at (4, 0), physical, no hero next to it
    const Vec2 from = enemy.myPos;
    b.indexTurn = 3;
    b.isTurn = false;
    t.frames(1);
    ASSERT_EQ(b.indexTurn, 4);
    const Vec2 to = b.actualPosTarget;
    EXPECT_EQ(engine::distance(from, to) < 1.5f, true);
    EXPECT_FALSE(t.world.findAny("AI")->get<RUK_AI>()->posiblePositions.empty());
    t.seconds(0.3f);
    EXPECT_EQ(*b.cell(to), 104);
    EXPECT_EQ(*b.cell(from), 0);
    EXPECT_EQ(enemy.myPos, to);
    t.seconds(0.95f);
    EXPECT_EQ(b.indexTurn, 4);
    t.seconds(0.1f);
    EXPECT_NE(b.indexTurn, 4);
}

TEST(BattleEnemyTurns, CasterWithNoLivingHeroLogsAndKeepsTheTurn) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    // The outcome would end the battle; here only the turn is watched.
    b.levelManager->enabled = false;
    for (size_t i = 0; i < 3; ++i) t.at(i).health = 0;
    t.frames(1);
    t.world.random.queue({1});  // a cast
    b.indexTurn = 2;
    b.isTurn = false;
    t.frames(1);
    ASSERT_EQ(b.indexTurn, 3);
    EXPECT_TRUE(t.world.log.contains("ALL HERO ARE DEAD."));
    t.seconds(3);
    EXPECT_EQ(b.indexTurn, 3);
    EXPECT_TRUE(b.isTurn);
    EXPECT_TRUE(t.world.findComponents<RUK_SpellBoard>().empty());
}

TEST(BattleEnemyTurns, AShieldOrHealSpellIsAPlainBlowForAnEnemy) {
    // The same blow with a Physical spell, then with a Shield and a Heal of the same value.
    std::vector<float> lost;
    for (int spell : {2, 3, 4}) {
        SCOPED_TRACE(spell);
        BattleWorld t;
        for (auto& e : t.gm().charEnemyList)
            if (e.id == 104) e.spellID = {spell, spell, spell};
        for (auto& s : t.gm().spellList) s.value = 30;
        t.enter(0);
        RUK_Battle& b = t.battle();
        RUK_HeroBoard &hero = t.at(0), &enemy = t.at(4);  // 104, physical
        t.place(4, {2, 1});
        const float health = hero.health;
        t.world.random.queue({0, 50});  // spell button 0, no critical
        b.indexTurn = 3;
        b.isTurn = false;
        t.frames(3);
        ASSERT_EQ(b.indexTurn, 4);
        lost.push_back(health - hero.health);
        EXPECT_EQ(hero.shieldDamage, 0) << "a blow gives no shield";
        const std::string fx = "fx" + std::to_string(spell);
        EXPECT_NE(t.world.find(fx), nullptr) << "the spell's effect shows";
        t.seconds(1.1f);
        EXPECT_EQ(t.world.find(fx), nullptr) << "and goes";
        (void)enemy;
    }
    EXPECT_GT(lost[0], 0);
    EXPECT_EQ(lost[1], lost[0]);
    EXPECT_EQ(lost[2], lost[0]);
}

TEST(BattleEnemyTurns, AnEnemyMissingFromTheCatalogueIsLeftOutAndPasses) {
    BattleWorld t;
    // Past the loader's check that every level names catalogue enemies.
    auto& enemies = t.gm().charEnemyList;
    enemies.erase(std::find_if(enemies.begin(), enemies.end(),
                               [](const RUK_Hero& e) { return e.id == 104; }));
    t.enter(0);
    EXPECT_EQ(t.battle().charBoardList.size(), 4u);
    EXPECT_TRUE(t.world.log.contains(
        "battle: enemy slot 2 names enemy 104, which is not in the catalogue; the slot stays "
        "empty"));

    RUK_Battle& b = t.battle();
    b.isTurn = true;
    b.aiHelper->Action(104, 3);
    EXPECT_TRUE(t.world.log.contains(
        "battle: enemy 104 at turn 3 is not on the board or not in the catalogue; it passes"));
    t.seconds(1.1f);
    EXPECT_FALSE(b.isTurn && b.indexTurn == 3);
}
