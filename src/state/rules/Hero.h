#pragma once
// The hero rules that the battle and the menu both show: maximum health and mana from a level
// and the statistics, a spell's mana cost for a caster's level and its kind's name, and what the
// equipped artifacts add to every hero of the party in battle.
#include <cstdint>
#include <vector>

#include "state/Records.h"

namespace rules {

// HEALTH_BASE x (level + stamina) and MANA_BASE x (level + intellect). Taken in 64 bits: a
// damaged save can hold any level or statistic, and the product must not overflow.
int64_t maxHealth(int32_t level, int32_t stamina);
int64_t maxMana(int32_t level, int32_t intellect);

// Mana cost of a spell for a caster of this level (the product is taken in integers).
int64_t spellManaCost(int32_t manaCost, int32_t level);
// A spell's value as the hero sheet and the battle's spell cards tell it: the value rounded up,
// per caster level.
int64_t shownSpellValue(float value, int32_t level);
// The member's name, shown to the player as it is (not localized): "Throw", "Physical",
// "Shield", "Heal".
const char* spellTypeName(SpellType type);
// The key of the word that shows the kind's name: its English text is the member's name, and
// the Spanish game shows it in Spanish.
const char* spellTypeWord(SpellType type);

struct ArtifactBonus {
    float critical = 0;
    float hit = 0;
    float armor = 0;
    bool operator==(const ArtifactBonus&) const = default;
};
// `artifacts` holds an item id per artifact slot, 0 for an empty one; each is looked up in
// `itemList` (first match). Critical artifacts add up; of several hit or armour artifacts the
// one in the highest slot counts. An empty slot, or one naming no item, adds nothing.
ArtifactBonus artifactBonuses(const std::vector<int32_t>& artifacts,
                              const std::vector<RUK_Item>& itemList);

}  // namespace rules
