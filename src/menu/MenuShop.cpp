/*
 * Fills the shop with rows made from a template and sells items through a confirmation window.
 * setupShop links each row to openShopAuxiliar, which remembers the chosen catalogue position in
 * indexShopItemSelected; shopAuxiliarYesBuy reads it back and lets rules::buyItem settle the
 * purchase. The shop itself is shown and hidden through its canvas, the confirmation through its
 * frame. Both wait for their CLOSE animation before they disappear.
 */
#include "menu/MenuShop.h"

#include <cassert>

#include <fmt/format.h>

#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"
#include "state/rules/Progress.h"

// Copies the items marked for the shop into itemListSHOP and builds one row for each, in catalogue
// order. The list is only appended to, so it must be empty at the call. The UI lists get the same
// length, which lets index i stand for one item in all of them.
void MenuShop::setupShop() {
    RUK_UIMenu& ui = *menu.uiMenu;
    for (const auto& item : menu.gameMaster->itemList)
        if (item.showShop) menu.itemListSHOP.push_back(item);
    const size_t n = menu.itemListSHOP.size();
    ui.shopImageIcon.assign(n, nullptr);
    ui.shopTextName.assign(n, nullptr);
    ui.shopTextPrice.assign(n, nullptr);
    ui.shopTextDescription.assign(n, nullptr);
    ui.menuTriggerShop.assign(n, nullptr);
    for (size_t i = 0; i < n; ++i) {
        const RUK_Item& T = menu.itemListSHOP[i];
        engine::Object& row =
            menu.world().instantiate(ui.frameShop, {0, 0, 0}, engine::Quat(1, 0, 0, 0));
        // The row is attached before its scale and position are set, because both are relative to
        // the parent.
        row.setParent(ui.shopParent, engine::Object::Keep::Local);
        row.setLocalScale({1, 1, 1});
        // Rows are 165 units apart going down: the first is at 1420, the second at 1255, the third
        // at 1090.
        row.setLocalPosition({0, 1420 - 165 * float(i), 0});
        // The template's children are taken by position, as the row was drawn.
        assert(row.childCount() >= 5);
        row.name = fmt::format("Frame_Shop_Item_{}", i);
        row.child(1)->name = fmt::format("Text_Item_Name_{}", i);
        row.child(2)->name = fmt::format("Text_Item_Price_{}", i);
        row.child(3)->name = fmt::format("Image_Icon_{}", i);
        row.child(4)->name = fmt::format("Text_Item_Des_{}", i);
        // These fixed child positions tie the code to the template's layout: 1 is the name, 2 the
        // price, 3 the icon and 4 the description. Reordering its children means changing the
        // indices here too.
        ui.shopImageIcon[i] = row.child(3)->get<engine::Image>();
        ui.shopTextName[i] = row.child(1)->get<engine::Label>();
        ui.shopTextPrice[i] = row.child(2)->get<engine::Label>();
        ui.shopTextDescription[i] = row.child(4)->get<engine::Label>();
        ui.menuTriggerShop[i] = &row;
        assert(ui.shopImageIcon[i] && ui.shopTextName[i] && ui.shopTextPrice[i] &&
               ui.shopTextDescription[i]);
        ui.shopImageIcon[i]->sprite = T.itemIcon;
        ui.shopTextPrice[i]->text = std::to_string(T.price);
        ui.shopTextName[i]->text = menu.word(T.itemName);
        ui.shopTextName[i]->color = ui.epicityColorInventory[size_t(T.itemEpicity)];
        ui.shopTextDescription[i]->text = menu.word(T.description);
        // The position in the whole catalogue, which the purchase reads, not the shop's row.
        const int P = menu.gameMaster->getPositionInventoryListByID(T.id);
        auto* trigger = row.get<engine::PointerTrigger>();
        if (!trigger) trigger = &row.add<engine::PointerTrigger>();
        // The handler copies P but keeps a pointer to this object, so the MenuShop must outlive
        // the rows.
        trigger->addPointerDown([this, P] { menu.openShopAuxiliar(P); });
    }
}

void MenuShop::openShop() {
    menu.play(menu.clicClip);
    menu.uiMenu->shopAnimator->crossFade("OPEN", 0);
    menu.uiMenu->canvasShop->enabled = true;
}

void MenuShop::closeShop() {
    menu.play(menu.clicClip);
    menu.startSequence(menu.closeShopWindow());
}

// The canvas stays enabled during the wait, otherwise the CLOSE animation would not be seen.
engine::Sequence MenuShop::closeShopWindow() {
    menu.uiMenu->shopAnimator->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    menu.uiMenu->canvasShop->enabled = false;
}

// index is a position in the whole itemList, and anything outside it is a caller's error, caught
// by the assert in builds that keep asserts.
void MenuShop::openShopAuxiliar(int index) {
    assert(index >= 0 && size_t(index) < menu.gameMaster->itemList.size());
    const RUK_Item& T = menu.gameMaster->itemList[size_t(index)];
    menu.play(menu.clicClip);
    menu.uiMenu->frameShopAuxiliar->setActive(true);
    menu.uiMenu->shopAnimatorAuxiliar->crossFade("OPEN", 0);
    menu.uiMenu->shopInfoAuxiliar->text = menu.word("M7") + "  " + menu.word(T.itemName) + " ?";
    menu.uiMenu->imageShopItemBuy->sprite = T.itemIcon;
    // Kept for shopAuxiliarYesBuy, which is given no argument and learns the item from here.
    menu.indexShopItemSelected = index;
}

void MenuShop::closeShopAuxiliar() {
    menu.play(menu.clicClip);
    menu.startSequence(menu.closeShopWindowAuxiliar());
}

engine::Sequence MenuShop::closeShopWindowAuxiliar() {
    menu.uiMenu->shopAnimatorAuxiliar->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    menu.uiMenu->frameShopAuxiliar->setActive(false);
}

void MenuShop::shopAuxiliarYesBuy() {
    if (menu.indexShopItemSelected < 0 ||
        size_t(menu.indexShopItemSelected) >= menu.gameMaster->itemList.size())
        return;
    // A second press while the confirmation closes after a purchase would take the coins for
    // the same item again: the player answered once, so it buys once.
    if (menu.uiMenu->shopAnimatorAuxiliar->current() == "CLOSE") return;
    const RUK_Item T = menu.gameMaster->itemList[size_t(menu.indexShopItemSelected)];
    // isFullInventory is true while a slot is free.
    const rules::Purchase bought =
        menu.isFullInventory ? rules::buyItem(menu.gameMaster->coins, menu.gameMaster->inventory, T)
                             : (menu.gameMaster->coins < T.price ? rules::Purchase::ShortOfCoins
                                                                 : rules::Purchase::InventoryFull);
    // Only a completed purchase closes the confirmation; after either refusal it stays open.
    if (bought == rules::Purchase::ShortOfCoins) {
        menu.play(menu.clicClipDenegate);
        menu.showFlotatingText([&m = menu] { return m.word("M8") + " "; }, AccountMenu::red, 2);
    } else if (bought == rules::Purchase::Bought) {
        menu.play(menu.coinsClip);
        menu.startSequence(menu.closeShopWindowAuxiliar());
        // The item's name is copied into the function because T ends with this method, while the
        // text may be asked for later.
        menu.showFlotatingText(
            [&m = menu, name = T.itemName] { return m.word("M10") + " " + m.word(name); },
            AccountMenu::green, 2);
        // Saved after buyItem has worked on the coins and the inventory, so the file holds the
        // finished purchase.
        menu.gameMaster->Guardar();
        if (T.itemType == ItemType::Artifact) menu.report(2);
        // An artifact is reported twice, first with 2 and then with the number chosen here.
        menu.report(T.id == 1 ? 5 : 1);
    } else {
        menu.play(menu.clicClipDenegate);
        menu.showFlotatingText([&m = menu] { return m.word("M9"); }, AccountMenu::white, 2);
    }
}

// A slot holding 0 is free, and the first such slot takes the id. The return ends the search
// there; without it every free slot would be filled with the same item.
void MenuShop::addItemToInventory(int id) {
    for (int32_t& slot : menu.gameMaster->inventory) {
        if (slot == 0) {
            slot = id;
            return;
        }
    }
    menu.updateInventory();
}
