// The shop [menu]: rows built from the offered items in catalogue order, named, spaced and
// coloured by rarity, each opening the confirmation of its catalogue position, their words in
// the language chosen after they were built; an empty shop;
// the purchase's outcomes (the exact price, one coin short, short and full, full, the last
// free slot), what is saved and what is not; the achievements of a purchase in their order;
// a second press while the confirmation closes; a long shop scrolled by the wheel a row a notch
// and by a drag to its last row, which a tap then buys, while a row outside the view takes no
// touch.
#include <gtest/gtest.h>

#include "fixtures/menu/MenuWorld.h"

using menu_tests::MenuWorld;
using menu_tests::StartWindows;

namespace {

// Items 1 (health, 25, common), 2 (mana, not offered), 3 (artifact, 200, rare) and 4 (health,
// 60, epic).
Catalogue shopCatalogue() {
    Catalogue c = menu_tests::menuCatalogue();
    RUK_Item epic = c.itemList[0];
    epic.id = 4;
    epic.itemName = "I4";
    epic.itemIcon = "item4";
    c.itemList.push_back(epic);
    const int price[4] = {25, 10, 200, 60};
    const ItemEpicity rarity[4] = {ItemEpicity::Common, ItemEpicity::Common, ItemEpicity::Rare,
                                   ItemEpicity::Epic};
    for (size_t i = 0; i < 4; ++i) {
        RUK_Item& it = c.itemList[i];
        it.price = price[i];
        it.itemEpicity = rarity[i];
        it.showShop = it.id != 2;
        it.description = "D" + std::to_string(it.id);
        c.wordsList.push_back({it.description, "en " + it.description, "es " + it.description});
    }
    c.wordsList.push_back({"I4", "en I4", "es I4"});
    return c;
}

std::vector<int32_t> slots(std::initializer_list<std::pair<size_t, int32_t>> filled) {
    std::vector<int32_t> v(15, 0);
    for (auto [i, id] : filled) v[i] = id;
    return v;
}

}  // namespace

TEST(MenuShop, RowsFollowTheCatalogueNamedSpacedAndColouredByRarity) {
    MenuWorld t(shopCatalogue());
    t.enter({}, {}, StartWindows::Shown);
    RUK_Menu& m = t.menu();
    RUK_UIMenu& ui = t.ui();
    ASSERT_EQ(m.itemListSHOP.size(), 3u);
    EXPECT_EQ(ui.shopParent->childCount(), 3u);
    const int ids[3] = {1, 3, 4};
    for (size_t i = 0; i < 3; ++i) {
        std::string k = std::to_string(i);
        EXPECT_EQ(m.itemListSHOP[i].id, ids[i]);
        engine::Object& row = *ui.menuTriggerShop[i];
        EXPECT_EQ(row.name, "Frame_Shop_Item_" + k);
        EXPECT_EQ(row.parent(), ui.shopParent);
        EXPECT_FLOAT_EQ(row.localPosition().y, 1420 - 165 * float(i));
        EXPECT_EQ(row.child(1)->name, "Text_Item_Name_" + k);
        EXPECT_EQ(row.child(2)->name, "Text_Item_Price_" + k);
        EXPECT_EQ(row.child(3)->name, "Image_Icon_" + k);
        EXPECT_EQ(row.child(4)->name, "Text_Item_Des_" + k);
        const RUK_Item& item = m.itemListSHOP[i];
        EXPECT_EQ(ui.shopTextName[i]->text, "en I" + std::to_string(ids[i]));
        EXPECT_EQ(ui.shopTextName[i]->color, ui.epicityColorInventory[size_t(item.itemEpicity)]);
        EXPECT_EQ(ui.shopTextPrice[i]->text, std::to_string(item.price));
        EXPECT_EQ(ui.shopTextDescription[i]->text, "en D" + std::to_string(ids[i]));
        EXPECT_EQ(ui.shopImageIcon[i]->sprite, "item" + std::to_string(ids[i]));
    }
    // Rarity is also written beside the price, not told by the name's colour alone.
    EXPECT_EQ(ui.menuTriggerShop[2]->child(5)->get<engine::Label>()->text, "en RARITY_EPIC");

    // Built before a first start's language is chosen, the rows then follow the choice.
    t.click("setLanguageButton_1");
    EXPECT_EQ(ui.shopTextName[0]->text, "es I1");
    EXPECT_EQ(ui.shopTextDescription[0]->text, "es D1");
    EXPECT_EQ(ui.menuTriggerShop[0]->child(5)->get<engine::Label>()->text, "es RARITY_COMMON");

    // Row 1 shows item 3, the third entry of the whole catalogue.
    t.answer();  // the start window
    t.click("openShop");
    EXPECT_TRUE(ui.canvasShop->enabled);
    EXPECT_EQ(ui.shopAnimator->current(), "OPEN");
    t.click("Frame_Shop_Item_1");
    EXPECT_EQ(m.indexShopItemSelected, 2);
    EXPECT_TRUE(ui.frameShopAuxiliar->activeSelf());
    EXPECT_EQ(ui.shopAnimatorAuxiliar->current(), "OPEN");
    EXPECT_EQ(ui.shopInfoAuxiliar->text, "es M7  es I3 ?");
    EXPECT_EQ(ui.imageShopItemBuy->sprite, "item3");
    t.click("closeShopAuxiliar");
    t.seconds(0.25f);
    EXPECT_FALSE(ui.frameShopAuxiliar->activeSelf());
    t.click("closeShop");
    t.seconds(0.25f);
    EXPECT_FALSE(ui.canvasShop->enabled);
}

TEST(MenuShop, NothingOfferedOpensAnEmptyShop) {
    Catalogue c = shopCatalogue();
    for (auto& i : c.itemList) i.showShop = false;
    MenuWorld t(c);
    t.enter();
    EXPECT_TRUE(t.menu().itemListSHOP.empty());
    EXPECT_TRUE(t.ui().menuTriggerShop.empty());
    EXPECT_EQ(t.ui().shopParent->childCount(), 0u);
    t.click("openShop");
    EXPECT_TRUE(t.ui().canvasShop->enabled);
}

TEST(MenuShop, PurchaseTestsThePriceBeforeTheFreeSlot) {
    struct Case {
        const char* name;
        int coins;
        std::vector<int32_t> inventory;
        std::string text;  // the floating text over the shop
        engine::Color color;
        const char* sound;
        int coinsAfter;
        int slot;  // where item 3 goes; -1: nowhere
    };
    std::vector<int32_t> full(15, 1), last(15, 1);
    last[14] = 0;
    const Case cases[] = {
        {"exact price", 200, slots({{0, 1}}), "en M10 en I3", RUK_Menu::green, "coins", 0, 1},
        {"one coin short", 199, slots({}), "en M8 ", RUK_Menu::red, "refuse", 199, -1},
        {"short and full", 10, full, "en M8 ", RUK_Menu::red, "refuse", 10, -1},
        {"full", 500, full, "en M9", RUK_Menu::white, "refuse", 500, -1},
        {"only slot 14 free", 500, last, "en M10 en I3", RUK_Menu::green, "coins", 300, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld t(shopCatalogue());
        t.enter({}, [&](RUK_GameMaster& gm) {
            gm.coins = c.coins;
            gm.inventory = c.inventory;
        });
        t.removeSave();
        t.click("openShop");
        t.click("Frame_Shop_Item_1");
        t.sounds();
        t.click("shopAuxiliarYesBuy");
        EXPECT_EQ(t.gm().coins, c.coinsAfter);
        EXPECT_EQ(t.sounds(), std::vector<std::string>{c.sound});
        EXPECT_EQ(t.lastFloating(), c.text);
        EXPECT_EQ(t.floating().back()->colorText, c.color);
        EXPECT_EQ(t.floating().back()->object().parent(), &t.ui().canvasShop->object());
        std::vector<int32_t> expected = c.inventory;
        if (c.slot >= 0) expected[size_t(c.slot)] = 3;
        EXPECT_EQ(t.gm().inventory, expected);
        DatosAGuardar saved;
        const bool file = t.savedFile(&saved);
        t.seconds(0.25f);
        if (c.slot >= 0) {
            ASSERT_TRUE(file);
            EXPECT_EQ(saved.gold, c.coinsAfter);
            EXPECT_EQ(saved.inventory, expected);
            EXPECT_FALSE(t.ui().frameShopAuxiliar->activeSelf()) << "a purchase closes it";
        } else {
            EXPECT_FALSE(file) << "a refusal saves nothing";
            EXPECT_TRUE(t.recorded().achievements.empty());
            EXPECT_TRUE(t.ui().frameShopAuxiliar->activeSelf()) << "a refusal keeps it open";
        }
        if (c.slot == 14) {
            // Now full: the next purchase is refused.
            t.click("Frame_Shop_Item_0");
            t.click("shopAuxiliarYesBuy");
            EXPECT_EQ(t.lastFloating(), "en M9");
            EXPECT_EQ(t.gm().coins, 300);
        }
    }
}

TEST(MenuShop, AchievementsOfAPurchaseInTheirOrder) {
    struct Case {
        const char* row;
        std::vector<std::string> reported;
    };
    // Item 1 reports only its own; the artifact its own first, then the purchase's.
    const Case cases[] = {{"Frame_Shop_Item_0", {"A5"}},
                          {"Frame_Shop_Item_1", {"A2", "A1"}},
                          {"Frame_Shop_Item_2", {"A1"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        MenuWorld t(shopCatalogue());
        t.enter({}, [](RUK_GameMaster& gm) { gm.coins = 1000; });
        t.click("openShop");
        t.click(c.row);
        t.click("shopAuxiliarYesBuy");
        EXPECT_EQ(t.recorded().achievements, c.reported);
    }
}

TEST(MenuShop, ASecondPressWhileTheConfirmationClosesBuysNothing) {
    MenuWorld t(shopCatalogue());
    t.enter({}, [](RUK_GameMaster& gm) { gm.coins = 100; });
    t.click("openShop");
    t.click("Frame_Shop_Item_0");
    t.click("shopAuxiliarYesBuy");
    t.click("shopAuxiliarYesBuy");
    EXPECT_EQ(t.gm().coins, 75);
    EXPECT_EQ(t.gm().inventory, slots({{0, 1}, {1, 2}, {2, 1}}));
    EXPECT_EQ(t.recorded().achievements, std::vector<std::string>{"A5"});
    t.seconds(0.25f);
    // Opened again, the confirmation buys again.
    t.click("Frame_Shop_Item_0");
    t.click("shopAuxiliarYesBuy");
    EXPECT_EQ(t.gm().coins, 50);
    EXPECT_EQ(t.gm().inventory[3], 1);
}

TEST(MenuShop, ALongShopScrollsToEveryRow) {
    Catalogue c = shopCatalogue();
    for (int id = 5; id <= 16; ++id) {
        RUK_Item it = c.itemList[0];
        it.id = id;
        c.itemList.push_back(it);
    }
    MenuWorld t(c);
    t.world.screenWidth = 540;
    t.world.screenHeight = 960;
    t.enter({}, [](RUK_GameMaster& gm) { gm.coins = 100; });
    t.click("openShop");
    RUK_UIMenu& ui = t.ui();
    ASSERT_EQ(ui.menuTriggerShop.size(), 15u);
    const engine::ScreenRect view = t.world.find("shopView")->screenRect();
    const engine::Vec2 mid{view.x + view.w / 2, view.y + view.h / 2};
    auto step = [&](engine::Input in) { t.world.step(in, 1.0f / 60); };
    const float y0 = ui.shopParent->localPosition().y;
    step({.pointer = mid, .wheel = -1});
    EXPECT_FLOAT_EQ(ui.shopParent->localPosition().y, y0 + 165) << "one row a notch";
    step({.pointer = mid, .wheel = 1});
    EXPECT_FLOAT_EQ(ui.shopParent->localPosition().y, y0);

    // The last row lies below the view: a touch there is no touch on it.
    engine::Object& last = *ui.menuTriggerShop[14];
    engine::ScreenRect r = last.screenRect();
    ASSERT_GT(r.y, view.y + view.h);
    // Dragged up from the middle of the view to its top, twice, the list ends at the last row.
    for (int k = 0; k < 2; ++k) {
        step({.pointerDown = true, .pointerHeld = true, .pointer = mid});
        for (int i = 1; i <= 10; ++i)
            step({.pointerHeld = true, .pointer = {mid.x, mid.y - view.h * 0.45f * float(i) / 10}});
        step({.pointerUp = true, .pointer = {mid.x, mid.y - view.h * 0.45f}});
    }
    EXPECT_FALSE(ui.frameShopAuxiliar->activeSelf()) << "a drag chooses nothing";
    r = last.screenRect();
    EXPECT_NEAR(r.y + r.h, view.y + view.h, 0.5f);
    const engine::Vec2 on{r.x + r.w / 2, r.y + r.h / 2};
    step({.pointerDown = true, .pointerHeld = true, .pointer = on});
    step({.pointerUp = true, .pointer = on});
    EXPECT_TRUE(ui.frameShopAuxiliar->activeSelf());
    EXPECT_EQ(t.menu().indexShopItemSelected, 15);
}
