#pragma once
// Spell rules: the damage of a hit with its critical roll and the target's shield, the combat
// texts, paying the mana cost (spellManaCost is a hero rule), the cast refusals and the heal and
// shield amounts.
//
// The battle copies a DamageResult into its shared damage fields (isCritical, criticalChance,
// finalDamage, finalDamageAbsorbed, damageAbsorbed), writes `shieldDamage` back to the target,
// writes `logLine` to the log when it is not empty, and subtracts `damage` from the target's
// health (at once for a blow, on arrival for a flying spell). Heroes and enemies both go
// through getDamageToApply; enemies use any spell's `value` as damage and pay no mana.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Random.h"
#include "state/Records.h"
#include "state/rules/Hero.h"

namespace rules {

// Indexes into the battle's colorComabat.
enum class CombatColor : int32_t {
    DamageToEnemy = 0,  // a hero's blow, a flying spell that hits an enemy
    Heal = 1,           // a heal spell, a health potion
    SpellOnHero = 2,    // an enemy's flying spell
    BlowOnHero = 3,     // an enemy's physical blow, a mana potion
};

struct DamageResult {
    // This roll was critical. The battle ORs it into its own flag: a plain roll leaves a
    // critical that is still waiting to be shown (a spell in flight) as it was.
    bool isCritical = false;
    float criticalChance = 0;
    float finalDamage = 0;          // after the critical bonus and the shield, unrounded
    float finalDamageAbsorbed = 0;  // after the critical bonus, before the shield
    float damageAbsorbed = 0;       // what the shield took
    float shieldDamage = 0;         // the target's shield capacity after the hit
    float damage = 0;               // finalDamage rounded up: what the target's health loses
    std::string logLine;            // empty, or the diagnostic line to write to the log
};

inline constexpr const char* kDamageNotModified = "No se Modifico el daño final.";

// critical, hit and level are the attacker's, armor and shield the target's, baseDamage the
// spell's value. Draws one number from `random` (the critical roll).
DamageResult getDamageToApply(float critical, float hit, float armor, float level, float baseDamage,
                              float shield, engine::Random& random);

// The same hit with its critical roll given (1 to 99), for a forecast that must agree with what
// the roll will do.
DamageResult damageForRoll(float critical, float hit, float armor, float level, float baseDamage,
                           float shield, int roll);

// What a hit would do, normal and critical, and how likely the critical is (0 to 1: the share
// of the rolls 1 to 99 at or under the critical chance). A side that no roll gives is still
// computed, and its share says so.
struct DamageForecast {
    float normal = 0;
    float critical = 0;
    float criticalShare = 0;
};
DamageForecast forecastDamage(float critical, float hit, float armor, float level, float baseDamage,
                              float shield);

// What a hit does on average: the forecast's two sides weighed by the critical's share.
float expectedDamage(float critical, float hit, float armor, float level, float baseDamage,
                     float shield);

// The text of showDamageData for a hit of `damage` with the battle's damage fields; nullopt
// when the template's own text stays (a case none of the rules covers).
using WordLookup = std::function<std::string(const std::string&)>;
std::optional<std::string> damageText(float damage, bool isCritical, float damageAbsorbed,
                                      float finalDamage, const WordLookup& getWord);

// A flying spell's hit text is coloured by who it hits, not by who threw it.
CombatColor flyingSpellColor(HeroType targetType);

// Whether the caster's mana pays for the spell (equal is enough).
bool canPayFor(float mana, int32_t manaCost, int32_t level);
// The caster's mana after paying for the spell; SPELL has made sure it suffices.
float removeManaBySpell(float mana, int32_t manaCost, int32_t level);

// Why SPELL refuses a cast, as the word key of its floating text: "Q6" (no target, white),
// "Q4" (short of mana, epicityColor[1]), "Q5" (in motion or not castable here, red); "" when
// the cast is accepted.
std::string castRefusal(bool hasTarget, float mana, int32_t manaCost, int32_t level, bool isMotion,
                        bool enableSpell);

// What an accepted cast starts. Throw has no isAction guard; the other three are dropped
// silently (after the click) while another of them is under way.
enum class CastStart { Throw, Physical, Shield, Heal, Dropped };
CastStart castStart(SpellType type, bool isAction);

// Heal amount and shield capacity: the spell's value per caster level. A new shield replaces
// what was left of the old one.
float healAmount(float value, int32_t level);
float shieldCapacity(float value, int32_t level);
// "+" and the amount, without decimals when it is whole: "+30", "+37.5".
std::string healText(float amount);

}  // namespace rules
