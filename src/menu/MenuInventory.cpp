/*
 * Changes the inventory and artifact lists held by the game master and keeps the pictures, texts
 * and selector in step with them. selectItemInventory() sets menu.indexInventory, which throwing
 * away and equipping then act on, so a selection has to come first. Changes to the lists go
 * through the rules functions, with Guardar called afterwards. Windows open at once, and close
 * through a sequence that gives the animation time before hiding the window.
 */
#include "menu/MenuInventory.h"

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

// Only 0 counts as free; an id the catalogue lacks still fills its slot.
bool MenuInventory::inventoryDisponible() const {
    for (int32_t id : menu.gameMaster->inventory)
        if (id == 0) return true;
    return false;
}

void MenuInventory::updateInventory() {
    RUK_UIMenu& ui = *menu.uiMenu;
    const auto& inventory = menu.gameMaster->inventory;
    for (size_t i = 0; i < 15 && i < ui.inventoryImageItems.size(); ++i) {
        // A slot past the end of the list is drawn as an empty one.
        int32_t id = i < inventory.size() ? inventory[i] : 0;
        const RUK_Item* T = id > 0 ? menu.catalogueItem(id) : nullptr;
        ui.inventoryImageItems[i]->sprite = id <= 0 ? ui.emptyInventorySlot
                                            : T     ? T->itemIcon
                                                    : ui.empty;
    }
}

void MenuInventory::openInventory() {
    menu.play(menu.clicClip);
    menu.updateInventory();
    menu.uiMenu->inventoryAnimator->crossFade("OPEN", 0);
    menu.uiMenu->canvasInventory->enabled = true;
}

void MenuInventory::selectItemInventory(int index) {
    RUK_UIMenu& ui = *menu.uiMenu;
    if (index < 0 || size_t(index) >= menu.gameMaster->inventory.size() ||
        size_t(index) >= ui.inventoryImageItems.size())
        return;
    // Set for an empty slot too, so throwing away or equipping next acts on that slot and not on
    // the item selected before. An index out of range has returned above and leaves the old
    // selection.
    menu.indexInventory = index;
    const int32_t id = menu.gameMaster->inventory[size_t(index)];
    if (id <= 0) {
        ui.imageInventorySelector->object().setLocalPosition(kSelectorAway);
        ui.inventoryTextName->text.clear();
        ui.inventoryTextDescription->text.clear();
        return;
    }
    const RUK_Item* T = menu.catalogueItem(id);
    ui.iventoryButtonEquip->interactable = T && T->itemType == ItemType::Artifact;
    ui.inventoryTextName->text = menu.itemWord(id);
    // An id without a catalogue entry takes the Common colour.
    ui.inventoryTextName->color =
        ui.epicityColorInventory[size_t(T ? T->itemEpicity : ItemEpicity::Common)];
    ui.inventoryTextDescription->text = T ? menu.word(T->description) : "";
    // Matched by screen position, so the selector and the slot need not share a parent.
    ui.imageInventorySelector->object().setScreenPosition(
        ui.inventoryImageItems[size_t(index)]->object().screenPosition());
}

void MenuInventory::removeItemFromInventory() {
    RUK_UIMenu& ui = *menu.uiMenu;
    if (menu.indexInventory < 0 || size_t(menu.indexInventory) >= menu.gameMaster->inventory.size())
        return;
    // Kept by value because the floating text names the item by this id, while throwAwayItem works
    // on the slot it came from.
    const int32_t id = menu.gameMaster->inventory[size_t(menu.indexInventory)];
    if (id > 0) {
        ui.inventoryImageItems[size_t(menu.indexInventory)]->sprite = ui.empty;
        ui.imageInventorySelector->object().setLocalPosition(kSelectorAway);
        ui.inventoryTextName->text.clear();
        ui.inventoryTextDescription->text.clear();
        // Any copy thrown away takes the equipped artifact of that id off.
        auto& artifacts = menu.gameMaster->artifacts;
        // Runs before throwAwayItem, while the artifact list still holds the id; afterwards there
        // would be no match and the icon would stay.
        for (size_t s = 0; s < artifacts.size(); ++s)
            if (artifacts[s] == id && s < ui.artifactImageIcon.size())
                ui.artifactImageIcon[s]->sprite = ui.empty;
        menu.showFlotatingText([&m = menu, id] { return m.itemWord(id) + " " + m.word("N1"); },
                               AccountMenu::green, 3);
        rules::throwAwayItem(menu.gameMaster->inventory, artifacts, menu.indexInventory);
    }
    menu.gameMaster->Guardar();
}

void MenuInventory::closeInventory() {
    menu.play(menu.clicClip);
    menu.startSequence(menu.closeInventoryWindow());
}

// The canvas stays enabled during the 0.22 wait so that the CLOSE animation can be seen; disabling
// it first would cut it off.
engine::Sequence MenuInventory::closeInventoryWindow() {
    menu.uiMenu->inventoryAnimator->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    menu.uiMenu->canvasInventory->enabled = false;
}

void MenuInventory::updateArtifact() {
    RUK_UIMenu& ui = *menu.uiMenu;
    const auto& artifacts = menu.gameMaster->artifacts;
    for (size_t s = 0; s < artifacts.size() && s < ui.artifactImageIcon.size(); ++s) {
        // Empty slots are passed over, not cleared, so whatever empties a slot must reset its
        // picture itself, as removeArtifact and removeItemFromInventory do.
        if (artifacts[s] <= 0) continue;
        const RUK_Item* T = menu.catalogueItem(artifacts[s]);
        ui.artifactImageIcon[s]->sprite = T ? T->itemIcon : ui.empty;
    }
}

void MenuInventory::openArtifact() {
    menu.updateArtifact();
    menu.play(menu.clicClip);
    menu.uiMenu->artifactFrame->setActive(true);
    menu.uiMenu->artifactAnimator->crossFade("OPEN", 0);
}

void MenuInventory::closeArtifact() {
    menu.play(menu.clicClip);
    menu.startSequence(menu.closeArtifactWindow());
}

engine::Sequence MenuInventory::closeArtifactWindow() {
    menu.uiMenu->artifactAnimator->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    menu.uiMenu->artifactFrame->setActive(false);
}

void MenuInventory::removeArtifact(int index) {
    auto& artifacts = menu.gameMaster->artifacts;
    if (index < 0 || size_t(index) >= artifacts.size()) return;
    const int32_t id = artifacts[size_t(index)];
    // An empty slot gives no sound, text or change, but Guardar is still called.
    if (id > 0) {
        menu.play(menu.artifactClip);
        menu.showFlotatingText([&m = menu, id] { return m.itemWord(id) + " " + m.word("N1"); },
                               AccountMenu::green, 4);
        if (size_t(index) < menu.uiMenu->artifactImageIcon.size())
            menu.uiMenu->artifactImageIcon[size_t(index)]->sprite = menu.uiMenu->empty;
        rules::takeOffArtifact(artifacts, index);
    }
    menu.gameMaster->Guardar();
}

// Full means that no slot holds 0, so an empty list counts as full.
bool MenuInventory::artifactSlotFull() const {
    for (int32_t id : menu.gameMaster->artifacts)
        if (id == 0) return false;
    return true;
}

void MenuInventory::equipArtifact() {
    if (menu.indexInventory < 0 || size_t(menu.indexInventory) >= menu.gameMaster->inventory.size())
        return;
    const RUK_Item* T = menu.catalogueItem(menu.gameMaster->inventory[size_t(menu.indexInventory)]);
    // An empty slot selected after an artifact leaves the button usable; it then does nothing,
    // and neither does anything but an artifact.
    if (menu.gameMaster->inventory[size_t(menu.indexInventory)] <= 0 || !T ||
        T->itemType != ItemType::Artifact)
        return;
    auto& artifacts = menu.gameMaster->artifacts;
    // The rule decides and changes the list; the cases then give the sound, text and picture that
    // suit its answer.
    switch (rules::equipArtifact(artifacts, *T)) {
        case rules::Equip::AlreadyEquipped:
            menu.showFlotatingText([&m = menu] { return m.word("N3") + " "; }, AccountMenu::yellow,
                                   3);
            menu.play(menu.clicClipDenegate);
            return;
        case rules::Equip::Equipped: {
            menu.play(menu.artifactClip);
            // The result does not name the slot that was filled, so it is found by the item's id.
            const size_t s =
                size_t(std::find(artifacts.begin(), artifacts.end(), T->id) - artifacts.begin());
            if (s < menu.uiMenu->artifactImageIcon.size())
                menu.uiMenu->artifactImageIcon[s]->sprite = T->itemIcon;
            menu.showFlotatingText(
                [&m = menu, name = T->itemName] { return m.word(name) + " " + m.word("N2"); },
                AccountMenu::green, 3);
            menu.gameMaster->Guardar();
            return;
        }
        case rules::Equip::SlotsFull:
        case rules::Equip::NotAnArtifact:
            break;
    }
    // The type check above has ruled out NotAnArtifact, so full slots are the one answer expected
    // here.
    assert(menu.artifactSlotFull());
    menu.showFlotatingText([&m = menu] { return m.word("T5") + " "; }, AccountMenu::yellow, 3);
}

// Asking for 0 gives true while an artifact slot is empty, so callers need an id above 0, as
// ItemWords checks.
bool MenuInventory::getArtifactEquiped(int id) const {
    for (int32_t a : menu.gameMaster->artifacts)
        if (a == id) return true;
    return false;
}

void MenuInventory::closeItem() {
    menu.play(menu.clicClip);
    menu.startSequence(menu.closeItemWonAnimator());
}

// frameItemWon is hidden after the wait, which leaves CLOSE time to play.
engine::Sequence MenuInventory::closeItemWonAnimator() {
    menu.uiMenu->animItemWon->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    menu.uiMenu->frameItemWon->setActive(false);
}
