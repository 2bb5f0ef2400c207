#include "battle/rules/Items.h"

#include <cmath>

namespace rules {

namespace {

bool inInventory(const std::vector<int32_t>& inventory, int32_t index) {
    return index >= 0 && size_t(index) < inventory.size();
}

}  // namespace

ItemChoice inventorySlector(const std::vector<int32_t>& inventory, int32_t index,
                            int32_t indexInventory) {
    if (!inInventory(inventory, index) || inventory[size_t(index)] < 1)
        return {false, indexInventory};
    return {true, index};
}

ItemUse useItem(const std::vector<int32_t>& inventory, int32_t indexInventory, const RUK_Item* item,
                float maxHealth, float maxMana) {
    ItemUse u;
    // A choice outside the slots (only a bad scene value could give one) is no choice.
    if (!inInventory(inventory, indexInventory)) {
        u.refusal = "Q2";
        return u;
    }
    if (inventory[size_t(indexInventory)] <= 0 || !item) return u;

    switch (item->itemType) {
        case ItemType::Health:
            u.effect = ItemUse::Effect::Health;
            u.amount = maxHealth * item->value;
            u.color = CombatColor::Heal;
            break;
        case ItemType::Mana:
            u.effect = ItemUse::Effect::Mana;
            u.amount = maxMana * item->value;
            u.color = CombatColor::BlowOnHero;
            break;
        case ItemType::Artifact:
            // An artifact does nothing in battle, so "using" it must not take it from the
            // player: it stays in its slot, silently, and the hero may still act.
            u.effect = ItemUse::Effect::Kept;
            return u;
    }
    u.shown = int32_t(std::trunc(u.amount));
    u.playClip = true;
    u.emptySlot = true;
    u.endsTurn = true;
    return u;
}

}  // namespace rules
