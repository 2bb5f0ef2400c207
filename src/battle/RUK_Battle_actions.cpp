// Spells and potions of the acting hero.
#include "battle/RUK_Battle.h"
#include "battle/RUK_UIBattle.h"
#include "engine/World.h"
#include "state/RUK_GameMaster.h"

// FIXME: the spell cast (mana test, the four timed sequences, damage and combat numbers) is
// still missing; the spell buttons do nothing yet.
void RUK_Battle::SPELL(int) {}

void RUK_Battle::updateInventory() {
    if (!uiBattle || !gameMaster) return;
    RUK_UIBattle& ui = *uiBattle;
    for (size_t i = 0; i < ui.inventoryImageItems.size(); ++i) {
        int id = i < gameMaster->inventory.size() ? gameMaster->inventory[i] : 0;
        int k = id > 0 ? gameMaster->getPositionInventoryListByID(id) : -1;
        ui.inventoryImageItems[i]->sprite = k >= 0 ? gameMaster->itemList[size_t(k)].itemIcon : ui.emptyInventorySlot;
    }
}

// FIXME: choosing a slot and drinking a potion are still missing; the potion panel only shows
// the inventory.
void RUK_Battle::inventorySlector(int) {}
void RUK_Battle::useItem() {}
