// The shop: its rows, built once per visit from the catalogue, and the purchase through its
// confirmation.
#include <fmt/format.h>

#include <cassert>

#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"
#include "state/rules/Progress.h"

// Copies the items marked showShop, then makes one row for each. The copies are appended, so a
// second call in the same visit would list every item twice.
void RUK_Menu::setupShop() {
    RUK_UIMenu& ui = *uiMenu;
    for (const auto& item : gameMaster->itemList)
        if (item.showShop) itemListSHOP.push_back(item);
    const size_t n = itemListSHOP.size();
    // The lists are sized first because the loop below writes by index; their old contents are
    // replaced.
    ui.shopImageIcon.assign(n, nullptr);
    ui.shopTextName.assign(n, nullptr);
    ui.shopTextPrice.assign(n, nullptr);
    ui.shopTextDescription.assign(n, nullptr);
    ui.menuTriggerShop.assign(n, nullptr);
    for (size_t i = 0; i < n; ++i) {
        const RUK_Item& T = itemListSHOP[i];
        engine::Object& row =
            world().instantiate(ui.frameShop, {0, 0, 0}, engine::Quat(1, 0, 0, 0));
        row.setParent(ui.shopParent, engine::Object::Keep::Local);
        row.setLocalScale({1, 1, 1});
        // Rows run downwards in steps of 165: the first at 1420, the second at 1255, the fourth at
        // 925.
        row.setLocalPosition({0, 1420 - 165 * float(i), 0});
        // The template's children are taken by position, as the row was drawn.
        assert(row.childCount() >= 5);
        row.name = fmt::format("Frame_Shop_Item_{}", i);
        row.child(1)->name = fmt::format("Text_Item_Name_{}", i);
        row.child(2)->name = fmt::format("Text_Item_Price_{}", i);
        row.child(3)->name = fmt::format("Image_Icon_{}", i);
        row.child(4)->name = fmt::format("Text_Item_Des_{}", i);
        ui.shopImageIcon[i] = row.child(3)->get<engine::Image>();
        ui.shopTextName[i] = row.child(1)->get<engine::Label>();
        ui.shopTextPrice[i] = row.child(2)->get<engine::Label>();
        ui.shopTextDescription[i] = row.child(4)->get<engine::Label>();
        // The row object is its own press target, so the whole row opens the confirmation.
        ui.menuTriggerShop[i] = &row;
        assert(ui.shopImageIcon[i] && ui.shopTextName[i] && ui.shopTextPrice[i] &&
               ui.shopTextDescription[i]);
        ui.shopImageIcon[i]->sprite = T.itemIcon;
        ui.shopTextPrice[i]->text = std::to_string(T.price);
        ui.shopTextName[i]->text = word(T.itemName);
        ui.shopTextName[i]->color = ui.epicityColorInventory[size_t(T.itemEpicity)];
        ui.shopTextDescription[i]->text = word(T.description);
        // The position in the whole catalogue, which the purchase reads, not the shop's row.
        const int P = gameMaster->getPositionInventoryListByID(T.id);
        auto* trigger = row.get<engine::PointerTrigger>();
        if (!trigger) trigger = &row.add<engine::PointerTrigger>();
        // P is copied into the handler, as the loop's variable is gone by the time the row is
        // pressed.
        trigger->addPointerDown([this, P] { openShopAuxiliar(P); });
    }
}

void RUK_Menu::openShop() {
    play(clicClip);
    uiMenu->shopAnimator->crossFade("OPEN", 0);
    uiMenu->canvasShop->enabled = true;
}

void RUK_Menu::closeShop() {
    play(clicClip);
    startSequence(closeShopWindow());
}

// The canvas stays enabled through the wait so that the closing animation is drawn.
engine::Sequence RUK_Menu::closeShopWindow() {
    uiMenu->shopAnimator->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    uiMenu->canvasShop->enabled = false;
}

// Asks for confirmation of one item, with index a position in the full catalogue. The assert is
// the only range check here, so callers must pass a valid position.
void RUK_Menu::openShopAuxiliar(int index) {
    assert(index >= 0 && size_t(index) < gameMaster->itemList.size());
    const RUK_Item& T = gameMaster->itemList[size_t(index)];
    play(clicClip);
    uiMenu->frameShopAuxiliar->setActive(true);
    uiMenu->shopAnimatorAuxiliar->crossFade("OPEN", 0);
    uiMenu->shopInfoAuxiliar->text = word("M7") + "  " + word(T.itemName) + " ?";
    uiMenu->imageShopItemBuy->sprite = T.itemIcon;
    // Remembered for shopAuxiliarYesBuy, which takes no argument and reads its item from here.
    indexShopItemSelected = index;
}

void RUK_Menu::closeShopAuxiliar() {
    play(clicClip);
    startSequence(closeShopWindowAuxiliar());
}

// Leaves the shop itself open underneath. From the first line on, the animator's CLOSE state also
// tells shopAuxiliarYesBuy to ignore further presses.
engine::Sequence RUK_Menu::closeShopWindowAuxiliar() {
    uiMenu->shopAnimatorAuxiliar->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    uiMenu->frameShopAuxiliar->setActive(false);
}

// Settles a Yes on the confirmation. When no slot is free buyItem is not called, and a lack of
// coins is named before the full inventory: at a price of 50, a player with 30 coins hears of the
// coins, one with 60 of the inventory.
void RUK_Menu::shopAuxiliarYesBuy() {
    if (indexShopItemSelected < 0 || size_t(indexShopItemSelected) >= gameMaster->itemList.size())
        return;
    // A second press while the confirmation closes after a purchase would take the coins for
    // the same item again: the player answered once, so it buys once.
    if (uiMenu->shopAnimatorAuxiliar->current() == "CLOSE") return;
    const RUK_Item T = gameMaster->itemList[size_t(indexShopItemSelected)];
    // isFullInventory is true while a slot is free.
    const rules::Purchase bought =
        isFullInventory ? rules::buyItem(gameMaster->coins, gameMaster->inventory, T)
                        : (gameMaster->coins < T.price ? rules::Purchase::ShortOfCoins
                                                       : rules::Purchase::InventoryFull);
    // A refusal leaves the confirmation open; only a completed purchase closes it and saves.
    if (bought == rules::Purchase::ShortOfCoins) {
        play(clicClipDenegate);
        showFlotatingText(word("M8") + " ", red, 2);
    } else if (bought == rules::Purchase::Bought) {
        play(coinsClip);
        startSequence(closeShopWindowAuxiliar());
        showFlotatingText(word("M10") + " " + word(T.itemName), green, 2);
        gameMaster->Guardar();
        // An artifact gives two reports, 2 and then one from the next line, where item 1 has a
        // number of its own.
        if (T.itemType == ItemType::Artifact) report(2);
        report(T.id == 1 ? 5 : 1);
    } else {
        play(clicClipDenegate);
        showFlotatingText(word("M9"), white, 2);
    }
}

void RUK_Menu::addItemToInventory(int id) {
    for (int32_t& slot : gameMaster->inventory) {
        // 0 marks a free slot, and the first one takes the id: 4, 0, 0 given 7 becomes 4, 7, 0.
        // The return keeps the id from filling the later free slots too.
        if (slot == 0) {
            slot = id;
            return;
        }
    }
    updateInventory();
}
