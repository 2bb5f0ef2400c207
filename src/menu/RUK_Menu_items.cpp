// The inventory's fifteen slots, the selection and throwing an item away; the three artifact
// slots, equipping and taking off; closing the item-won window.
//
// An id that the catalogue does not have (an older save, a smaller catalogue) is kept: its
// slot shows the `empty` picture, it is named "#" and its id, it cannot be equipped and adds
// nothing in battle, and the player may throw it away or take it off.
#include <algorithm>
#include <cassert>

#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"
#include "state/rules/Progress.h"

namespace {

// Out of sight, where the selector waits while no item is selected.
const engine::Vec3 kSelectorAway{2000, 0, 0};

}  // namespace

// The pointer leads into itemList itself; nullptr stands for an id the catalogue lacks, so callers
// choose a fallback for it.
const RUK_Item* RUK_Menu::catalogueItem(int id) const {
    int p = gameMaster->getPositionInventoryListByID(id);
    return p < 0 ? nullptr : &gameMaster->itemList[size_t(p)];
}

std::string RUK_Menu::itemWord(int id) const {
    const RUK_Item* T = catalogueItem(id);
    return T ? word(T->itemName) : "#" + std::to_string(id);
}

// 0 marks a free slot, and one is enough: {5, 0, 9} gives true. A negative id does not count as
// free here, though updateInventory draws it as empty.
bool RUK_Menu::inventoryDisponible() const {
    for (int32_t id : gameMaster->inventory)
        if (id == 0) return true;
    return false;
}

// Repaints at most fifteen slots and has three cases: emptyInventorySlot for no item, the item's
// icon, or `empty` for an unknown id. With ten stored entries, slots 10 to 14 count as 0 and show
// emptyInventorySlot.
void RUK_Menu::updateInventory() {
    RUK_UIMenu& ui = *uiMenu;
    const auto& inventory = gameMaster->inventory;
    for (size_t i = 0; i < 15 && i < ui.inventoryImageItems.size(); ++i) {
        int32_t id = i < inventory.size() ? inventory[i] : 0;
        const RUK_Item* T = id > 0 ? catalogueItem(id) : nullptr;
        ui.inventoryImageItems[i]->sprite = id <= 0 ? ui.emptyInventorySlot
                                            : T     ? T->itemIcon
                                                    : ui.empty;
    }
}

void RUK_Menu::openInventory() {
    play(clicClip);
    updateInventory();
    uiMenu->inventoryAnimator->crossFade("OPEN", 0);
    uiMenu->canvasInventory->enabled = true;
}

void RUK_Menu::selectItemInventory(int index) {
    RUK_UIMenu& ui = *uiMenu;
    if (index < 0 || size_t(index) >= gameMaster->inventory.size() ||
        size_t(index) >= ui.inventoryImageItems.size())
        return;
    // Stored before the id is looked at, so a free slot can be selected too;
    // removeItemFromInventory and equipArtifact then work on this index.
    indexInventory = index;
    const int32_t id = gameMaster->inventory[size_t(index)];
    if (id <= 0) {
        ui.imageInventorySelector->object().setLocalPosition(kSelectorAway);
        ui.inventoryTextName->text.clear();
        ui.inventoryTextDescription->text.clear();
        return;
    }
    const RUK_Item* T = catalogueItem(id);
    ui.iventoryButtonEquip->interactable = T && T->itemType == ItemType::Artifact;
    ui.inventoryTextName->text = itemWord(id);
    // An unknown id has no epicity of its own and takes the Common colour.
    ui.inventoryTextName->color =
        ui.epicityColorInventory[size_t(T ? T->itemEpicity : ItemEpicity::Common)];
    ui.inventoryTextDescription->text = T ? word(T->description) : "";
    ui.imageInventorySelector->object().setScreenPosition(
        ui.inventoryImageItems[size_t(index)]->object().screenPosition());
}

// Pictures and texts are changed first and the lists last, through rules::throwAwayItem; Guardar
// then runs even if the slot was free.
void RUK_Menu::removeItemFromInventory() {
    RUK_UIMenu& ui = *uiMenu;
    if (indexInventory < 0 || size_t(indexInventory) >= gameMaster->inventory.size()) return;
    const int32_t id = gameMaster->inventory[size_t(indexInventory)];
    if (id > 0) {
        // No size check: selectItemInventory accepts an index only if this list has it as well.
        ui.inventoryImageItems[size_t(indexInventory)]->sprite = ui.empty;
        ui.imageInventorySelector->object().setLocalPosition(kSelectorAway);
        ui.inventoryTextName->text.clear();
        ui.inventoryTextDescription->text.clear();
        // Any copy thrown away takes the equipped artifact of that id off.
        auto& artifacts = gameMaster->artifacts;
        // Has to come before throwAwayItem, while the slots still hold the id: with artifacts {4,
        // 7, 0} and id 7, slot 1 gets the `empty` picture.
        for (size_t s = 0; s < artifacts.size(); ++s)
            if (artifacts[s] == id && s < ui.artifactImageIcon.size())
                ui.artifactImageIcon[s]->sprite = ui.empty;
        showFlotatingText(itemWord(id) + " " + word("N1"), green, 3);
        rules::throwAwayItem(gameMaster->inventory, artifacts, indexInventory);
    }
    gameMaster->Guardar();
}

void RUK_Menu::closeInventory() {
    play(clicClip);
    startSequence(closeInventoryWindow());
}

// The canvas stays enabled for 0.22 seconds so that the CLOSE animation can be seen; hiding it at
// once would cut it off.
engine::Sequence RUK_Menu::closeInventoryWindow() {
    uiMenu->inventoryAnimator->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    uiMenu->canvasInventory->enabled = false;
}

void RUK_Menu::updateArtifact() {
    RUK_UIMenu& ui = *uiMenu;
    const auto& artifacts = gameMaster->artifacts;
    for (size_t s = 0; s < artifacts.size() && s < ui.artifactImageIcon.size(); ++s) {
        // Free slots keep the picture they have, which is why removeArtifact and
        // removeItemFromInventory set `empty` themselves.
        if (artifacts[s] <= 0) continue;
        const RUK_Item* T = catalogueItem(artifacts[s]);
        ui.artifactImageIcon[s]->sprite = T ? T->itemIcon : ui.empty;
    }
}

void RUK_Menu::openArtifact() {
    updateArtifact();
    play(clicClip);
    uiMenu->artifactFrame->setActive(true);
    uiMenu->artifactAnimator->crossFade("OPEN", 0);
}

void RUK_Menu::closeArtifact() {
    play(clicClip);
    startSequence(closeArtifactWindow());
}

engine::Sequence RUK_Menu::closeArtifactWindow() {
    uiMenu->artifactAnimator->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    uiMenu->artifactFrame->setActive(false);
}

void RUK_Menu::removeArtifact(int index) {
    auto& artifacts = gameMaster->artifacts;
    if (index < 0 || size_t(index) >= artifacts.size()) return;
    // Copied, because the slot is changed further down by takeOffArtifact, which gets only the
    // artifact list, so the inventory is left alone.
    const int32_t id = artifacts[size_t(index)];
    if (id > 0) {
        play(artifactClip);
        showFlotatingText(itemWord(id) + " " + word("N1"), green, 4);
        if (size_t(index) < uiMenu->artifactImageIcon.size())
            uiMenu->artifactImageIcon[size_t(index)]->sprite = uiMenu->empty;
        rules::takeOffArtifact(artifacts, index);
    }
    gameMaster->Guardar();
}

// Full means no slot holds 0: {4, 0, 9} gives false. A list without slots counts as full.
bool RUK_Menu::artifactSlotFull() const {
    for (int32_t id : gameMaster->artifacts)
        if (id == 0) return false;
    return true;
}

void RUK_Menu::equipArtifact() {
    if (indexInventory < 0 || size_t(indexInventory) >= gameMaster->inventory.size()) return;
    const RUK_Item* T = catalogueItem(gameMaster->inventory[size_t(indexInventory)]);
    // An empty slot selected after an artifact leaves the button usable; it then does nothing,
    // and neither does anything but an artifact.
    if (gameMaster->inventory[size_t(indexInventory)] <= 0 || !T ||
        T->itemType != ItemType::Artifact)
        return;
    auto& artifacts = gameMaster->artifacts;
    // The rule both decides and writes the id into artifacts; the cases then only show the
    // outcome. Guardar is called for Equipped alone.
    switch (rules::equipArtifact(artifacts, *T)) {
        case rules::Equip::AlreadyEquipped:
            showFlotatingText(word("N3") + " ", yellow, 3);
            play(clicClipDenegate);
            return;
        case rules::Equip::Equipped: {
            play(artifactClip);
            // Finds the slot the rule chose, to paint the matching icon: if {4, 0, 9} became {4,
            // 12, 9}, s is 1 for id 12.
            const size_t s =
                size_t(std::find(artifacts.begin(), artifacts.end(), T->id) - artifacts.begin());
            if (s < uiMenu->artifactImageIcon.size())
                uiMenu->artifactImageIcon[s]->sprite = T->itemIcon;
            showFlotatingText(word(T->itemName) + " " + word("N2"), green, 3);
            gameMaster->Guardar();
            return;
        }
        // NotAnArtifact was ruled out by the type test above, so what arrives here is SlotsFull,
        // as the assert states.
        case rules::Equip::SlotsFull:
        case rules::Equip::NotAnArtifact:
            break;
    }
    assert(artifactSlotFull());
    showFlotatingText(word("T5") + " ", yellow, 3);
}

// Pass a real id: 0 would match a free slot and give true.
bool RUK_Menu::getArtifactEquiped(int id) const {
    for (int32_t a : gameMaster->artifacts)
        if (a == id) return true;
    return false;
}

void RUK_Menu::closeItem() {
    play(clicClip);
    startSequence(closeItemWonAnimator());
}

// The frame is hidden only after CLOSE has had its 0.22 seconds.
engine::Sequence RUK_Menu::closeItemWonAnimator() {
    uiMenu->animItemWon->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    uiMenu->frameItemWon->setActive(false);
}
