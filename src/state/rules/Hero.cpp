/*
 * Works out a hero's figures, a spell's cost and labels, and the party's artifact bonuses. Each
 * function reads only its arguments and constants and changes nothing, so calls may come in any
 * order. A spell type with no case gives an empty string, and an unmatched artifact id is skipped.
 */
#include "state/rules/Hero.h"

#include <algorithm>
#include <cmath>

namespace rules {

int64_t maxHealth(int32_t level, int32_t stamina) {
    // The base is widened before it is multiplied; casting a finished 32-bit product would come
    // too late to prevent an overflow.
    return int64_t(CONTS::HEALTH_BASE) * level + int64_t(CONTS::HEALTH_BASE) * stamina;
}

int64_t maxMana(int32_t level, int32_t intellect) {
    return int64_t(CONTS::MANA_BASE) * level + int64_t(CONTS::MANA_BASE) * intellect;
}

int64_t spellManaCost(int32_t manaCost, int32_t level) {
    return int64_t(manaCost) * level;
}

int64_t shownSpellValue(float value, int32_t level) {
    // Rounds up before multiplying: 2.1 at level 3 gives 3 x 3 = 9, where rounding last would give
    // 7.
    return int64_t(std::ceil(value) * float(level));
}

const char* spellTypeName(SpellType type) {
    switch (type) {
        case SpellType::Throw:
            return "Throw";
        case SpellType::Physical:
            return "Physical";
        case SpellType::Shield:
            return "Shield";
        case SpellType::Heal:
            return "Heal";
    }
    return "";
}

const char* spellTypeWord(SpellType type) {
    switch (type) {
        case SpellType::Throw:
            return "B7";
        case SpellType::Physical:
            return "B8";
        case SpellType::Shield:
            return "B9";
        case SpellType::Heal:
            return "B10";
    }
    return "";
}

ArtifactBonus artifactBonuses(const std::vector<int32_t>& artifacts,
                              const std::vector<RUK_Item>& itemList) {
    ArtifactBonus b;
    for (int32_t a : artifacts) {
        if (a < 1) continue;
        auto it = std::find_if(itemList.begin(), itemList.end(),
                               [&](const RUK_Item& i) { return i.id == a; });
        if (it == itemList.end()) continue;
        switch (it->itemStats) {
            case ItemStats::Critical:
                b.critical += it->value;
                break;
            case ItemStats::Hit:
                // Assigned, not summed: hit values 5 then 3 leave 3, where critical ones would
                // give 8.
                b.hit = it->value;
                break;
            case ItemStats::Armor:
                b.armor = it->value;
                break;
            case ItemStats::None:
                break;
        }
    }
    return b;
}

}  // namespace rules
