#pragma once
// The inventory and the artifacts behind RUK_Menu's operations of the same names: the fifteen
// slots, the selection and throwing an item away; the three artifact slots, equipping and taking
// off; closing the item-won window.
//
// An id that the catalogue does not have (an older save, a smaller catalogue) is kept: its
// slot shows the `empty` picture, it is named "#" and its id, it cannot be equipped and adds
// nothing in battle, and the player may throw it away or take it off.
#include "engine/Sequence.h"

class RUK_Menu;

class MenuInventory {
public:
    explicit MenuInventory(RUK_Menu& owner) : menu(owner) {}
    MenuInventory(const MenuInventory&) = delete;  // bound to its menu for life

    bool inventoryDisponible() const;
    void updateInventory();
    void openInventory();
    void selectItemInventory(int index);
    void removeItemFromInventory();
    void closeInventory();
    engine::Sequence closeInventoryWindow();
    void updateArtifact();
    void openArtifact();
    void closeArtifact();
    engine::Sequence closeArtifactWindow();
    void removeArtifact(int index);
    bool artifactSlotFull() const;
    void equipArtifact();
    bool getArtifactEquiped(int id) const;
    void closeItem();
    engine::Sequence closeItemWonAnimator();

private:
    RUK_Menu& menu;
};
