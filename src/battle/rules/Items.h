#pragma once
// Potions in battle: choosing an inventory slot and using what it holds.
//
// The battle keeps indexInventory, shows the chosen slot (or hides the selection frame when
// ItemChoice says so), and for a used potion raises the acting hero's health or mana by
// `amount` (uncapped: the combatant caps it next frame), shows "+" and `shown` in colour
// `color`, plays the item's clip, empties the slot when `emptySlot` is set, ends the turn 0.5 s
// later when `endsTurn` is set, and then redraws the slots with indexInventory back at -1.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/rules/Damage.h"
#include "state/Records.h"

namespace rules {

// inventorySlector: a slot holding an item becomes the choice; an empty one only clears the
// display and keeps the earlier choice (a potion chosen before is still drunk on "use").
struct ItemChoice {
    bool show = false;  // show the slot's name, description and selection frame
    int32_t indexInventory = -1;
};
ItemChoice inventorySlector(const std::vector<int32_t>& inventory, int32_t index,
                            int32_t indexInventory);

struct ItemUse {
    std::string refusal;  // "Q2" (white) when nothing is chosen; nothing else happens then
    enum class Effect { None, Health, Mana, Kept } effect = Effect::None;
    float amount = 0;
    int32_t shown = 0;  // the whole part of the amount
    CombatColor color = CombatColor::Heal;
    bool playClip = false;
    bool emptySlot = false;
    bool endsTurn = false;
};

// `item` is the record of the chosen slot's item, nullptr when the slot is empty or names no
// item. maxHealth and maxMana are the acting hero's.
ItemUse useItem(const std::vector<int32_t>& inventory, int32_t indexInventory, const RUK_Item* item,
                float maxHealth, float maxMana);

}  // namespace rules
