#pragma once
// What the menu's buttons do to the progress, without the windows around them: a skill point
// spent, a hero or an item bought, an artifact equipped. The menu shows the outcome (its sound,
// its floating text) and saves; the campaign simulator's player calls the same rules.
#include <cstdint>
#include <vector>

#include "state/Records.h"

namespace rules {

// The hero sheet's five statistics, in the order of its buttons.
enum class Stat : int32_t { Critical = 0, Hit = 1, Armor = 2, Stamina = 3, Intellect = 4 };
inline constexpr int kStatCount = 5;

// One point from `skills` onto the statistic; false, changing nothing, when none is left.
bool spendSkillPoint(CharaterSave& rec, Stat stat);

// The hero's price off the coins and the hero owned; false, changing nothing, when the coins
// fall short.
bool buyHero(int32_t& coins, int32_t price, CharaterSave& rec);

enum class Purchase { Bought, ShortOfCoins, InventoryFull };
// The item into the first empty inventory slot and its price off the coins.
Purchase buyItem(int32_t& coins, std::vector<int32_t>& inventory, const RUK_Item& item);

enum class Equip { Equipped, NotAnArtifact, AlreadyEquipped, SlotsFull };
// The artifact into the first empty artifact slot; an artifact already equipped is refused.
Equip equipArtifact(std::vector<int32_t>& artifacts, const RUK_Item& item);

// The artifact slot emptied; returns the id it held (0 for an empty or missing slot).
int32_t takeOffArtifact(std::vector<int32_t>& artifacts, int slot);

// The inventory slot emptied; every equipped artifact of the same id comes off with it.
// Returns the id it held (0 for an empty or missing slot).
int32_t throwAwayItem(std::vector<int32_t>& inventory, std::vector<int32_t>& artifacts, int slot);

}  // namespace rules
