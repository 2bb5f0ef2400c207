/*
 * Applies the player's purchases, skill points and artifact changes directly to the records, coins
 * and slot lists passed in. Each function makes its refusal checks before its first write, so a
 * refused call leaves everything as it was. The slot lists keep their length: 0 marks a free slot,
 * and removal writes 0 back.
 */
#include "state/rules/Progress.h"

#include <algorithm>

namespace rules {

bool spendSkillPoint(CharaterSave& rec, Stat stat) {
    if (rec.skills < 1) return false;
    // Indexed by Stat's numeric value, so this order must match the enum's.
    int32_t* stats[kStatCount] = {&rec.critical, &rec.hit, &rec.armor, &rec.stamina,
                                  &rec.intellect};
    const int index = int(stat);
    if (index < 0 || index >= kStatCount) return false;
    ++*stats[index];
    --rec.skills;
    return true;
}

bool buyHero(int32_t& coins, int32_t price, CharaterSave& rec) {
    if (coins < price) return false;
    rec.buyed = true;
    coins -= price;
    return true;
}

Purchase buyItem(int32_t& coins, std::vector<int32_t>& inventory, const RUK_Item& item) {
    if (coins < item.price) return Purchase::ShortOfCoins;
    auto slot = std::find(inventory.begin(), inventory.end(), 0);
    if (slot == inventory.end()) return Purchase::InventoryFull;
    *slot = item.id;
    coins -= item.price;
    return Purchase::Bought;
}

Equip equipArtifact(std::vector<int32_t>& artifacts, const RUK_Item& item) {
    if (item.itemType != ItemType::Artifact) return Equip::NotAnArtifact;
    // Tested before looking for room, so an artifact already worn reports AlreadyEquipped even
    // when the slots are full.
    if (std::find(artifacts.begin(), artifacts.end(), item.id) != artifacts.end())
        return Equip::AlreadyEquipped;
    auto slot = std::find(artifacts.begin(), artifacts.end(), 0);
    if (slot == artifacts.end()) return Equip::SlotsFull;
    *slot = item.id;
    return Equip::Equipped;
}

int32_t takeOffArtifact(std::vector<int32_t>& artifacts, int slot) {
    if (slot < 0 || size_t(slot) >= artifacts.size()) return 0;
    const int32_t id = artifacts[size_t(slot)];
    if (id > 0) artifacts[size_t(slot)] = 0;
    return id;
}

int32_t throwAwayItem(std::vector<int32_t>& inventory, std::vector<int32_t>& artifacts, int slot) {
    if (slot < 0 || size_t(slot) >= inventory.size()) return 0;
    const int32_t id = inventory[size_t(slot)];
    if (id <= 0) return 0;
    // Equipping leaves the inventory alone, so a worn id must be cleared here too. With inventory
    // {7, 7} and artifacts {7, 0}, throwing away slot 0 leaves {0, 7} and {0, 0}.
    for (int32_t& a : artifacts)
        if (a == id) a = 0;
    inventory[size_t(slot)] = 0;
    return id;
}

}  // namespace rules
