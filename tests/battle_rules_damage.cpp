// Damage and spell rules [battle]:
// - the damage table: the worked example (14 normal, 24 critical, 4 through a 20-point shield),
//   critical 0 never critical, a chance of 99 or more always critical, the roll at the chance's
//   edge, a shield larger than the damage, armour 0 or below, broken inputs
// - the forecast: both sides and the critical's share of the 99 rolls, and the damage expected
// - a shield exactly equal to the damage
// - the combat texts, from the numbers the damage rule leaves
// - cast refusals and their order, mana exactly enough, what an accepted cast starts
// - heal and shield amounts and the heal text
#include <gtest/gtest.h>

#include <cmath>

#include "battle/rules/Damage.h"

using namespace rules;

namespace {

// Stands in for the text lookup that damageText takes as its last argument. It wraps the key, so
// "Q8" comes back as "<Q8>" and an expected text shows which key was asked for, whatever the
// wording in any language.
std::string word(const std::string& key) {
    return "<" + key + ">";
}

}  // namespace

TEST(BattleRulesDamage, DamageTable) {
    struct Case {
        const char* what;
        float critical, hit, armor, level, base, shield;
        int roll;
        float damage;
        bool isCritical;
        float finalDamage, damageAbsorbed, shieldAfter;
    } cases[] = {
        {"worked example, normal", 10, 20, 15, 5, 30, 0, 41, 14, false, 13.18977f, 0, 0},
        {"worked example, critical at the edge", 10, 20, 15, 5, 30, 0, 40, 24, true, 23.18977f, 0,
         0},
        {"critical through a 20-point shield", 10, 20, 15, 5, 30, 20, 1, 4, true, 3.18977f, 20, 0},
        {"shield larger than the damage", 10, 20, 15, 5, 30, 30, 99, 0, false, 0, 13.18977f,
         16.81023f},
        {"critical 0 is never critical", 0, 20, 15, 5, 30, 0, 1, 11, false, 10.991475f, 0, 0},
        {"chance over 99 is always critical", 25, 20, 15, 5, 30, 0, 99, 42, true, 41.487212f, 0, 0},
        {"armour 0 counts as 1", 10, 20, 0, 5, 30, 0, 99, 198, false, 197.84654f, 0, 0},
        {"negative armour counts as 1", 10, 20, -5, 5, 30, 0, 99, 198, false, 197.84654f, 0, 0},
        {"nothing over armour 0 is no damage", 0, 0, 0, 5, 0, 0, 1, 0, false, 0, 0, 0},
        {"NaN value does nothing", 10, 20, 15, 5, NAN, 0, 99, 0, false, 0, 0, 0},
        {"NaN value leaves a shield alone", 10, 20, 15, 5, NAN, 7, 99, 0, false, 0, 0, 7},
        {"infinite value does nothing", 10, 20, 15, 5, INFINITY, 5, 99, 0, false, 0, 0, 5},
    };
    for (const auto& k : cases) {
        engine::Random random;
        // The queued number decides the critical roll. The chance in the worked example is about
        // 40.77, so 40 is still critical and 41 is not.
        random.queue({k.roll});
        DamageResult r =
            getDamageToApply(k.critical, k.hit, k.armor, k.level, k.base, k.shield, random);
        // damage is a whole number and compared exactly; the fractional results below get a
        // tolerance of 1e-4.
        EXPECT_EQ(r.damage, k.damage) << k.what;
        EXPECT_EQ(r.isCritical, k.isCritical) << k.what;
        EXPECT_NEAR(r.finalDamage, k.finalDamage, 1e-4) << k.what;
        EXPECT_NEAR(r.damageAbsorbed, k.damageAbsorbed, 1e-4) << k.what;
        EXPECT_NEAR(r.shieldDamage, k.shieldAfter, 1e-4) << k.what;
        EXPECT_TRUE(std::isfinite(r.damage) && std::isfinite(r.finalDamage)) << k.what;
        // A log line is expected in one row only, the NaN value with no shield. With a shield of 7
        // the same NaN must stay silent, and so must the infinite value.
        EXPECT_EQ(r.logLine.empty(), !(std::isnan(k.base) && k.shield == 0)) << k.what;
    }
}

TEST(BattleRulesDamage, CriticalChanceOfTheWorkedExample) {
    engine::Random random;
    // No roll is queued because only the chance is checked, and the roll does not enter into it.
    EXPECT_FLOAT_EQ(getDamageToApply(10, 20, 15, 5, 30, 0, random).criticalChance, 40.774227f);
    EXPECT_EQ(std::string(kDamageNotModified), "No se Modifico el daño final.");
}

TEST(BattleRulesDamage, ForecastAndExpectedDamage) {
    // The share is of the 99 rolls 1 to 99: 40 of them for the worked example's 40.77.
    struct Case {
        float critical, shield;
        float normal, crit, share;
    } cases[] = {
        {10, 0, 14, 24, 40.0f / 99},
        {10, 20, 0, 4, 40.0f / 99},  // a 20-point shield
        {0, 0, 11, 11, 0},           // never critical
        {25, 0, 42, 42, 1},          // a chance of 101.9: every roll, even the plain side's
    };
    for (const auto& k : cases) {
        const DamageForecast f = forecastDamage(k.critical, 20, 15, 5, 30, k.shield);
        EXPECT_EQ(f.normal, k.normal) << k.critical << " " << k.shield;
        EXPECT_EQ(f.critical, k.crit) << k.critical << " " << k.shield;
        EXPECT_FLOAT_EQ(f.criticalShare, k.share) << k.critical << " " << k.shield;
        EXPECT_FLOAT_EQ(expectedDamage(k.critical, 20, 15, 5, 30, k.shield),
                        k.share * k.crit + (1 - k.share) * k.normal);
    }
}

TEST(BattleRulesDamage, ShieldEqualToTheDamageTakesItAll) {
    engine::Random random;
    // One roll for each of the two calls. Both must miss the critical chance, or the second hit
    // would be 10 larger than the shield measured from the first.
    random.queue({99, 99});
    const DamageResult bare = getDamageToApply(10, 20, 15, 5, 30, 0, random);
    // The shield is taken from the first result rather than typed as 13.18977, so the subtraction
    // gives exactly 0 and the checks below can use strict equality.
    const DamageResult r = getDamageToApply(10, 20, 15, 5, 30, bare.finalDamage, random);
    EXPECT_EQ(r.damage, 0);
    EXPECT_EQ(r.shieldDamage, 0);
    EXPECT_EQ(r.damageAbsorbed, bare.finalDamage);
    EXPECT_EQ(damageText(r.damage, r.isCritical, r.damageAbsorbed, r.finalDamage, word),
              "13 <Q8> \n-0 <Q9>");
}

TEST(BattleRulesDamage, CombatTextsOfTheWorkedExample) {
    struct Case {
        float shield;
        int roll;
        const char* text;
    } cases[] = {
        {0, 41, "-14"},
        {0, 40, "-24 <Q7>"},
        {20, 1, "20 <Q8> \n-3 <Q9>"},  // the health loses 4
        {30, 99, "13 <Q8> \n-0 <Q9>"},
    };
    // Without a shield the text shows the rounded-up damage, 14 for 13.18977. With one it shows
    // the absorbed part and finalDamage without their fractions, so 3.18977 reads as 3 although
    // damage is 4.
    for (const auto& k : cases) {
        engine::Random random;
        random.queue({k.roll});
        const DamageResult r = getDamageToApply(10, 20, 15, 5, 30, k.shield, random);
        EXPECT_EQ(damageText(r.damage, r.isCritical, r.damageAbsorbed, r.finalDamage, word),
                  k.text);
    }
    EXPECT_EQ(flyingSpellColor(HeroType::Enemy), CombatColor::DamageToEnemy);
    EXPECT_EQ(flyingSpellColor(HeroType::Hero), CombatColor::SpellOnHero);
}

// The cost is manaCost 10 times level 3, so 30 mana passes and 29.5 does not. Rows that break
// several conditions at once pin the order of the checks: target, then mana, then motion or a
// disabled spell, which share "Q5". An empty string means the cast is accepted.
TEST(BattleRulesDamage, CastRefusals) {
    struct Case {
        bool hasTarget;
        float mana;
        bool isMotion, enableSpell;
        const char* refusal;
    } cases[] = {
        {true, 30, false, true, ""},  // exactly manaCost x level is enough
        {true, 29.5f, false, true, "Q4"},
        {false, 0, true, false, "Q6"},  // no target wins over everything
        {true, 0, true, false, "Q4"},   // mana before motion
        {true, 30, true, true, "Q5"},
        {true, 30, false, false, "Q5"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(castRefusal(k.hasTarget, k.mana, 10, 3, k.isMotion, k.enableSpell), k.refusal)
            << k.hasTarget << " " << k.mana << " " << k.isMotion << " " << k.enableSpell;
    // Paying the full cost from exactly enough mana leaves 0, matching the first accepted row
    // above.
    EXPECT_EQ(removeManaBySpell(30, 10, 3), 0);
}

TEST(BattleRulesDamage, AcceptedCastStarts) {
    struct Case {
        SpellType type;
        bool isAction;
        CastStart start;
    } cases[] = {
        {SpellType::Throw, true, CastStart::Throw},  // even during another spell's first wait
        {SpellType::Physical, true, CastStart::Dropped},
        {SpellType::Shield, true, CastStart::Dropped},
        {SpellType::Heal, true, CastStart::Dropped},
        {SpellType::Physical, false, CastStart::Physical},
        {SpellType::Shield, false, CastStart::Shield},
        {SpellType::Heal, false, CastStart::Heal},
    };
    // isAction holds back the other three kinds but not Throw. Throw with isAction false is not
    // covered by the table.
    for (const auto& k : cases) EXPECT_EQ(castStart(k.type, k.isAction), k.start) << int(k.type);
}

TEST(BattleRulesDamage, HealAndShieldAmounts) {
    // Amounts are the spell's value times its level. 10 x 3 must print without decimals, while
    // 12.5 x 3 keeps its half.
    EXPECT_EQ(healText(healAmount(10, 3)), "+30");
    EXPECT_EQ(healText(healAmount(12.5f, 3)), "+37.5");
    EXPECT_EQ(shieldCapacity(20, 2), 40);
}
