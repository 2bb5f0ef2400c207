#include "battle/rules/Damage.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace rules {

namespace {

std::string wholePart(float v) {
    return engine::shortFloat(std::trunc(v));
}

}  // namespace

DamageResult getDamageToApply(float critical, float hit, float armor, float level, float baseDamage,
                              float shield, engine::Random& random) {
    return damageForRoll(critical, hit, armor, level, baseDamage, shield, random.range(1, 100));
}

DamageForecast forecastDamage(float critical, float hit, float armor, float level, float baseDamage,
                              float shield) {
    DamageForecast f;
    const DamageResult plain = damageForRoll(critical, hit, armor, level, baseDamage, shield, 100);
    f.normal = plain.damage;
    f.critical = damageForRoll(critical, hit, armor, level, baseDamage, shield, 1).damage;
    // The roll is drawn from 1 to 99; a critical comes with every roll at or under the chance.
    f.criticalShare = std::clamp(std::floor(plain.criticalChance), 0.0f, 99.0f) / 99.0f;
    return f;
}

float expectedDamage(float critical, float hit, float armor, float level, float baseDamage,
                     float shield) {
    const DamageForecast f = forecastDamage(critical, hit, armor, level, baseDamage, shield);
    return f.criticalShare * f.critical + (1 - f.criticalShare) * f.normal;
}

DamageResult damageForRoll(float critical, float hit, float armor, float level, float baseDamage,
                           float shield, int roll) {
    DamageResult r;
    // The catalogue keeps armour at 1 or more, but a damaged save or an odd artifact can leave
    // less. Dividing by 0 would send an infinity or a NaN into a health value, and a negative
    // armour would turn the hit into a heal, so anything below 1 counts as 1.
    if (!(armor >= 1)) armor = 1;

    float fd = ((level / 5.0f) * ((((critical + baseDamage) + hit) / armor) * 1.6487212f)) * 2.0f;
    r.criticalChance = ((critical * 2.7182817f) * 3.0f) * 0.5f;
    if (float(roll) <= r.criticalChance) {
        r.isCritical = true;
        fd += critical;
    }
    r.finalDamageAbsorbed = fd;
    r.shieldDamage = shield;

    if (!std::isfinite(fd)) {
        // Only broken inputs get here. The shield is left alone and the hit does nothing: a NaN
        // or an infinity must never reach a health value.
        if (shield == 0) r.logLine = kDamageNotModified;
        r.finalDamage = r.finalDamageAbsorbed = r.damageAbsorbed = r.damage = 0;
        return r;
    }

    if (shield > fd) {
        r.shieldDamage = shield - fd;
        fd = 0;
    } else if (shield == fd) {
        r.shieldDamage = 0;
        fd = 0;
    } else if (shield < fd) {
        fd = fd - shield;
        r.shieldDamage = 0;
    }
    // A NaN shield matches none of the three; the damage then goes through untouched.

    r.finalDamage = fd;
    r.damageAbsorbed = r.finalDamageAbsorbed - r.finalDamage;
    r.damage = std::ceil(fd);
    return r;
}

std::optional<std::string> damageText(float damage, bool isCritical, float damageAbsorbed,
                                      float finalDamage, const WordLookup& getWord) {
    if (damageAbsorbed == 0) {
        std::string text = "-" + engine::shortFloat(damage);
        if (isCritical) text += " " + getWord("Q7");
        return text;
    }
    // The shield's share and the damage that went through are cut, while the health loses the
    // rounded-up damage: a hit of 3.2 through a shield reads "-3" and costs 4.
    if (damageAbsorbed > 0)
        return wholePart(damageAbsorbed) + " " + getWord("Q8") + " \n-" + wholePart(finalDamage) +
               " " + getWord("Q9");
    return std::nullopt;
}

CombatColor flyingSpellColor(HeroType targetType) {
    return targetType == HeroType::Enemy ? CombatColor::DamageToEnemy : CombatColor::SpellOnHero;
}

bool canPayFor(float mana, int32_t manaCost, int32_t level) {
    return mana >= float(spellManaCost(manaCost, level));
}

float removeManaBySpell(float mana, int32_t manaCost, int32_t level) {
    return mana - float(spellManaCost(manaCost, level));
}

std::string castRefusal(bool hasTarget, float mana, int32_t manaCost, int32_t level, bool isMotion,
                        bool enableSpell) {
    const bool enoughMana = canPayFor(mana, manaCost, level);
    if (hasTarget && enoughMana && !isMotion && enableSpell) return "";
    if (!hasTarget) return "Q6";
    if (!enoughMana) return "Q4";
    return "Q5";
}

CastStart castStart(SpellType type, bool isAction) {
    switch (type) {
        case SpellType::Throw:
            return CastStart::Throw;
        case SpellType::Physical:
            return isAction ? CastStart::Dropped : CastStart::Physical;
        case SpellType::Shield:
            return isAction ? CastStart::Dropped : CastStart::Shield;
        case SpellType::Heal:
            return isAction ? CastStart::Dropped : CastStart::Heal;
    }
    return CastStart::Dropped;
}

float healAmount(float value, int32_t level) {
    return value * float(level);
}

float shieldCapacity(float value, int32_t level) {
    return value * float(level);
}

std::string healText(float amount) {
    return "+" + engine::shortFloat(amount);
}

}  // namespace rules
