// Peers held across a wait that are destroyed meanwhile [battle]: nothing reads them again.
// The destroyed combatant here is an extra one off the roster, standing in for any combatant
// taken out of the scene.
// - a hero's blow whose target goes during the 0.7 s wait: nothing lands, no number, the
//   caster's flags clear and the turn ends at once
// - a thrown spell whose target goes in flight: the spell goes too, with no hit
#include <gtest/gtest.h>

#include "battle/RUK_SpellBoard.h"
#include "fixtures/battle/BattleWorld.h"

using battle_tests::BattleWorld;

namespace {

// A combatant of the "body" look next to the first hero, not on the roster.
RUK_HeroBoard& extra(BattleWorld& t) {
    engine::Vec3 p = t.at(0).object().position();
    auto& c = *t.world.instantiate("body", p + engine::Vec3(1.25f, 0, 0), engine::Quat(1, 0, 0, 0))
                   .get<RUK_HeroBoard>();
    c.id = 104;
    c.type = HeroType::Enemy;
    c.health = 50;
    return c;
}

size_t combatNumbers(BattleWorld& t) {
    size_t n = 0;
    for (auto* x : t.world.findComponents<RUK_Text>())
        n += x->object().parent() == t.battle().uiBattle->parentTextCombat;
    return n;
}

}  // namespace

TEST(BattleHeldPeers, BlowWhoseTargetGoesDuringTheWaitEndsTheTurn) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    RUK_HeroBoard& hero = t.at(0);
    RUK_HeroBoard& target = extra(t);
    t.frames(1);
    t.click("setCast");
    b.charBoardTarget = {&target};
    b.enableSpell[1] = true;
    hero.mana = hero.maxMana;
    t.click("SPELL_1");
    ASSERT_TRUE(b.isAction);
    ASSERT_TRUE(b.isTurn);
    t.world.destroyNow(target.object());
    t.seconds(0.7f);
    EXPECT_FALSE(b.isAction);
    EXPECT_FALSE(hero.isSpell);
    EXPECT_FALSE(hero.isMotion);
    EXPECT_EQ(combatNumbers(t), 0u);
    EXPECT_EQ(hero.mana, hero.maxMana);
    t.frames(1);
    EXPECT_EQ(b.indexTurn, 1) << "the next hero's turn";
}

TEST(BattleHeldPeers, SpellWhoseTargetGoesInFlightGoesWithoutAHit) {
    BattleWorld t;
    t.enter(0);
    RUK_HeroBoard& target = extra(t);
    t.frames(1);
    engine::Vec3 from = t.at(3).object().position();
    auto& spell = *t.world.instantiate("fx1", from, engine::Quat(1, 0, 0, 0)).get<RUK_SpellBoard>();
    spell.damage = 10;
    spell.targetHero = &target;
    spell.target = &target.object();
    t.frames(5);
    ASSERT_FALSE(t.world.findComponents<RUK_SpellBoard>().empty());
    t.world.destroy(target.object());
    t.frames(2);
    EXPECT_TRUE(t.world.findComponents<RUK_SpellBoard>().empty());
    EXPECT_EQ(t.world.findAny("boom"), nullptr);
    EXPECT_EQ(combatNumbers(t), 0u);
}
