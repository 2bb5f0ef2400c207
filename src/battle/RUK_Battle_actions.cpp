// Potions of the acting hero: the inventory slots, the choice, drinking and its number.
#include <cmath>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_UIBattle.h"
#include "battle/rules/Items.h"
#include "engine/World.h"
#include "state/RUK_GameMaster.h"

// Takes a potion from slot to effect. inventorySlector() shows the item in a slot and remembers
// that slot in indexInventory; useItem() reads it back, asks the rules what the item does and
// applies the answer to the acting hero. A potion that restores health or mana is journalled and
// clears isPlayable, so it costs the turn's action. updateInventory() redraws the icons from the
// game master's inventory, where an id of 0 or less counts as an empty slot.
void RUK_Battle::updateInventory() {
    if (!gameMaster) return;
    RUK_UIBattle& ui = *uiBattle;
    for (size_t i = 0; i < ui.inventoryImageItems.size(); ++i) {
        int id = i < gameMaster->inventory.size() ? gameMaster->inventory[i] : 0;
        int k = id > 0 ? gameMaster->getPositionInventoryListByID(id) : -1;
        ui.inventoryImageItems[i]->sprite =
            k >= 0 ? gameMaster->itemList[size_t(k)].itemIcon : ui.emptyInventorySlot;
    }
}

void RUK_Battle::inventorySlector(int index) {
    if (!gameMaster) return;
    rules::ItemChoice choice =
        rules::inventorySlector(gameMaster->inventory, index, indexInventory);
    if (!choice.show) return cleanInventory();
    RUK_UIBattle& ui = *uiBattle;
    int k = gameMaster->getPositionInventoryListByID(gameMaster->inventory[size_t(index)]);
    // A slot beyond the drawn icons has nowhere to put the selector, yet its name and description
    // still show.
    if (size_t(index) < ui.inventoryImageItems.size())
        ui.inventorySelector->object().setPosition(
            ui.inventoryImageItems[size_t(index)]->object().position());
    if (k >= 0) {
        const RUK_Item& item = gameMaster->itemList[size_t(k)];
        size_t e = size_t(item.itemEpicity);
        if (e < ui.epicityColorInventory.size())
            ui.inventoryTextName->color = ui.epicityColorInventory[e];
        ui.inventoryTextName->text = word(item.itemName);
        ui.inventoryTextDescription->text = word(item.description);
    }
    // Kept for useItem(), which is given no slot of its own.
    indexInventory = choice.indexInventory;
}

void RUK_Battle::cleanInventory() {
    uiBattle->inventorySelector->object().setLocalPosition({2000, 0, 0});
    uiBattle->inventoryTextDescription->text.clear();
    uiBattle->inventoryTextName->text.clear();
}

void RUK_Battle::useItem() {
    if (!gameMaster) return;
    RUK_HeroBoard* C = acting();
    std::vector<int32_t>& inventory = gameMaster->inventory;
    const RUK_Item* item = nullptr;
    // item stays null when nothing is chosen, the slot is empty or the id has no list entry; the
    // rules are asked all the same.
    if (indexInventory >= 0 && size_t(indexInventory) < inventory.size() &&
        inventory[size_t(indexInventory)] > 0) {
        int k = gameMaster->getPositionInventoryListByID(inventory[size_t(indexInventory)]);
        if (k >= 0) item = &gameMaster->itemList[size_t(k)];
    }
    rules::ItemUse use =
        rules::useItem(inventory, indexInventory, item, C ? C->maxHealth : 0, C ? C->maxMana : 0);
    // A refusal returns before indexInventory is reset, so the choice stands.
    if (!use.refusal.empty()) return showFlotatingWord(use.refusal, engine::kWhite);
    // The panel stays open while the hero walks, casts or waits out a potion; a second action
    // then would end some later combatant's turn too, so it is refused as the other buttons do.
    if (!isPlayable || !C || C->isMotion || C->isSpell)
        return showFlotatingWord("Q3", engine::kWhite);

    // No cap is applied here: 90 health and an amount of 30 give 120, whatever maxHealth is.
    if (use.effect == rules::ItemUse::Effect::Health) C->health += use.amount;
    if (use.effect == rules::ItemUse::Effect::Mana) C->mana += use.amount;
    if ((use.effect == rules::ItemUse::Effect::Health ||
         use.effect == rules::ItemUse::Effect::Mana)) {
        showPotionText(use.shown, int(use.color));
        journal.add({.kind = BattleEvent::Kind::Potion,
                     .actor = C->id,
                     .item = item ? item->id : 0,
                     .amount = float(use.shown)});
        C->isMotion = false;
        isPlayable = false;  // the potion was this turn's action
    }
    if (use.endsTurn) startSequence(C->timerNextTurnMove(0.5f));
    if (use.effect != rules::ItemUse::Effect::None) cleanInventory();
    if (use.playClip && item) sourceMain->playOneShot(item->clip);
    // The slot is zeroed rather than erased, so later items keep their positions. It has to happen
    // while indexInventory still names the slot, and before the redraw.
    if (use.emptySlot) inventory[size_t(indexInventory)] = 0;
    indexInventory = -1;
    updateInventory();
}

void RUK_Battle::showPotionText(int value, int color) {
    RUK_HeroBoard* C = acting();
    if (!C) return;
    engine::Vec3 p = C->object().position();
    combatText("+" + std::to_string(value), {p.x, 1.5f, p.z}, color);
}
