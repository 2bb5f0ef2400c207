// The inventory and the artifacts [menu]: the free-slot test; the slots' pictures (empty,
// negative, an item, an id the catalogue lacks); selecting an artifact, a potion and an empty
// slot (name, colour, description, selector, the equip button's state and its lock); throwing
// away, with the `empty` picture until the window is drawn again, an equipped artifact taken
// off, and what is saved; two copies of one artifact; [7, 0, 9] + 8; full artifact slots; taking
// an artifact off; equipped items tagged in words; ids the catalogue does not have; and the
// battle seeing an artifact equipped here.
#include <gtest/gtest.h>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "fixtures/menu/MenuWorld.h"

using menu_tests::MenuWorld;

namespace {

// The menu's catalogue with artifacts 7, 8 and 9 (critical +2, hit +3, armour +1) besides
// the potions 1, 2 and artifact 3 (critical +5, rare).
Catalogue itemsCatalogue() {
    // Changes a copy of the menu's catalogue. Entry 2 is set up first because the three added
    // artifacts start as copies of it.
    Catalogue c = menu_tests::menuCatalogue();
    c.itemList[2].itemStats = ItemStats::Critical;
    c.itemList[2].value = 5;
    c.itemList[2].itemEpicity = ItemEpicity::Rare;
    const ItemStats stats[3] = {ItemStats::Critical, ItemStats::Hit, ItemStats::Armor};
    for (int id = 7; id <= 9; ++id) {
        // A copy, not a reference: push_back below may move the list's storage. It carries over
        // the Rare and Critical set above, so both are set again for each id.
        RUK_Item a = c.itemList[2];
        a.id = id;
        a.itemName = "I" + std::to_string(id);
        a.itemIcon = "item" + std::to_string(id);
        a.itemStats = stats[id - 7];
        // The value follows from the id: 7 gives 2, 8 gives 3 and 9 gives 4.
        a.value = float(id - 5);
        a.itemEpicity = ItemEpicity::Common;
        c.itemList.push_back(a);
        c.wordsList.push_back({a.itemName, "en " + a.itemName, "es " + a.itemName});
    }
    // Runs after the new artifacts are in the list, so they get descriptions too: id 7 gets the
    // key D7, shown as "en D7" in English.
    for (auto& i : c.itemList) {
        i.description = "D" + std::to_string(i.id);
        c.wordsList.push_back({i.description, "en " + i.description, "es " + i.description});
    }
    return c;
}

// Builds a whole inventory of 15 slots from its first ones: slots({1, 2}) is 1, 2 and thirteen
// zeros. The tests compare whole vectors, so the length has to match as well as the ids.
std::vector<int32_t> slots(std::initializer_list<int32_t> front) {
    std::vector<int32_t> v(front);
    v.resize(15, 0);
    return v;
}

}  // namespace

TEST(MenuInventory, AFreeSlotIsOneHoldingZero) {
    MenuWorld t(itemsCatalogue());
    t.enter();
    struct Case {
        std::vector<int32_t> inventory;
        bool disponible;
    };
    std::vector<int32_t> full(15, 2), negative(15, 2);
    // One slot below zero in an otherwise full inventory. It shows no picture of an item, yet it
    // does not count as free.
    negative[6] = -1;
    for (const Case& c : {Case{slots({1, 2}), true}, Case{full, false}, Case{negative, false}}) {
        t.gm().inventory = c.inventory;
        EXPECT_EQ(t.menu().inventoryDisponible(), c.disponible);
        // The inventory is written straight into the game master, so a frame has to pass before
        // the menu's own flag is read.
        t.frames(1);
        // Mind the sense of this flag: it is true when there is a free slot and false when the
        // inventory is full.
        EXPECT_EQ(t.menu().isFullInventory, c.disponible);
    }
}

TEST(MenuInventory, SlotsShowTheirItemsAndTheEmptyPictureForZeroOrLess) {
    MenuWorld t(itemsCatalogue());
    // One slot for each case: a known item, zero, a negative id, an added artifact, and 42, which
    // the catalogue does not have. The rest are zeros.
    t.enter({}, [](RUK_GameMaster& gm) { gm.inventory = slots({1, 0, -4, 7, 42}); });
    t.click("openInventory");
    RUK_UIMenu& ui = t.ui();
    EXPECT_TRUE(ui.canvasInventory->enabled);
    EXPECT_EQ(ui.inventoryAnimator->current(), "OPEN");
    // Two different pictures stand for "nothing to show": emptyInventorySlot for zero or less, and
    // empty for an id above zero that the catalogue lacks.
    const std::string expected[6] = {
        "item1",  ui.emptyInventorySlot, ui.emptyInventorySlot, "item7",
        ui.empty, ui.emptyInventorySlot};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(ui.inventoryImageItems[i]->sprite, expected[i]) << "slot " << i;
    // The last slot, to show that drawing reaches the end of the inventory and not just the slots
    // filled in here.
    EXPECT_EQ(ui.inventoryImageItems[14]->sprite, ui.emptyInventorySlot);
    t.click("closeInventory");
    // The canvas stays enabled while the closing motion plays, so the check waits for it to end.
    t.seconds(0.25f);
    EXPECT_FALSE(ui.canvasInventory->enabled);
}

TEST(MenuInventory, SelectionShowsTheItemAndSetsTheEquipButton) {
    MenuWorld t(itemsCatalogue());
    t.enter({}, [](RUK_GameMaster& gm) { gm.inventory = slots({1, 3}); });
    RUK_UIMenu& ui = t.ui();
    // A button that cannot be pressed carries a lock, so that is not told by its grey alone.
    auto locked = [&] {
        // The lock is a separate object, found by the name of the button's object with "_lock"
        // added. Renaming one without the other makes this lookup fail.
        return t.world.findAny(ui.iventoryButtonEquip->object().name + "_lock")
            ->get<engine::Image>()
            ->enabled;
    };
    t.click("openInventory");
    EXPECT_FALSE(ui.iventoryButtonEquip->interactable) << "nothing selected yet";
    EXPECT_TRUE(locked());
    t.click("selectItemInventory_1");
    EXPECT_EQ(t.menu().indexInventory, 1);
    EXPECT_TRUE(ui.iventoryButtonEquip->interactable);
    EXPECT_FALSE(locked());
    EXPECT_EQ(ui.inventoryTextName->text, "en I3");
    EXPECT_EQ(ui.inventoryTextName->color, ui.epicityColorInventory[size_t(ItemEpicity::Rare)]);
    EXPECT_EQ(ui.inventoryTextDescription->text, "en D3");
    // Compared by position on the screen, so the check does not depend on which parents the
    // selector and the slot picture have.
    engine::Vec2 at = ui.imageInventorySelector->object().screenPosition();
    engine::Vec2 slot = ui.inventoryImageItems[1]->object().screenPosition();
    EXPECT_NEAR(at.x, slot.x, 0.01);
    EXPECT_NEAR(at.y, slot.y, 0.01);
    EXPECT_EQ(t.world.findAny("inventoryTextRarity")->get<engine::Label>()->text, "en RARITY_RARE");

    t.click("selectItemInventory_0");
    EXPECT_FALSE(ui.iventoryButtonEquip->interactable) << "a potion is not equipped";
    EXPECT_TRUE(locked());
    // The potion has just disabled the button. Selecting the artifact again enables it, so that
    // the empty slot below can be seen to leave it enabled.
    t.click("selectItemInventory_1");
    // An empty slot clears the texts, hides the selector and keeps the button as it was.
    t.click("selectItemInventory_5");
    EXPECT_EQ(t.menu().indexInventory, 5);
    EXPECT_TRUE(ui.iventoryButtonEquip->interactable);
    EXPECT_EQ(ui.inventoryTextName->text, "");
    EXPECT_EQ(ui.inventoryTextDescription->text, "");
    EXPECT_FLOAT_EQ(ui.imageInventorySelector->object().localPosition().x, 2000);
    // Reading the sounds also clears them, so the check below sees just what the equip press adds.
    t.sounds();
    t.seconds(4);  // the refused sign-in's text gone
    // The button can still be pressed although the selected slot is empty. The press must then do
    // nothing: no artifact, no sound, no text.
    t.click("equipArtifact");
    EXPECT_EQ(t.gm().artifacts, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_TRUE(t.sounds().empty());
    EXPECT_TRUE(t.floating().empty());
}

TEST(MenuInventory, ThrowingAwayEmptiesTheSlotAndTakesItsArtifactOff) {
    MenuWorld t(itemsCatalogue());
    t.enter({}, [](RUK_GameMaster& gm) {
        // Artifact 3 lies in slots 2 and 4 and is equipped once. Slot 4 is the one thrown away.
        gm.inventory = slots({1, 2, 3, 0, 3});
        gm.artifacts = {0, 3, 0};
    });
    RUK_UIMenu& ui = t.ui();
    t.click("openInventory");
    t.click("selectItemInventory_4");
    t.click("removeItemFromInventory");
    EXPECT_EQ(t.gm().inventory, slots({1, 2, 3, 0, 3})) << "an equipped artifact asks first";
    t.click("questionYes");
    t.seconds(0.25f);
    EXPECT_EQ(t.gm().inventory, slots({1, 2, 3}));
    // Equipping goes by id, not by slot: throwing away either copy clears the artifact, even
    // though slot 2 still holds a 3.
    EXPECT_EQ(t.gm().artifacts, (std::vector<int32_t>{0, 0, 0})) << "the other copy stays";
    EXPECT_EQ(ui.artifactImageIcon[1]->sprite, ui.empty);
    EXPECT_EQ(t.lastFloating(), "en I3 en N1");
    EXPECT_EQ(t.floating().back()->colorText, RUK_Menu::green);
    EXPECT_EQ(t.floating().back()->object().parent(), &ui.canvasInventory->object());
    EXPECT_EQ(ui.inventoryTextName->text, "");
    EXPECT_FLOAT_EQ(ui.imageInventorySelector->object().localPosition().x, 2000);
    EXPECT_EQ(t.menu().indexInventory, 4) << "the selection stays on the empty slot";
    DatosAGuardar d;
    ASSERT_TRUE(t.savedFile(&d));
    EXPECT_EQ(d.inventory, slots({1, 2, 3}));
    EXPECT_EQ(d.artifacts, (std::vector<int32_t>{0, 0, 0}));
    // The thrown slot shows `empty` until the window is drawn again.
    EXPECT_EQ(ui.inventoryImageItems[4]->sprite, ui.empty);
    t.click("closeInventory");
    t.seconds(0.25f);
    t.click("openInventory");
    EXPECT_EQ(ui.inventoryImageItems[4]->sprite, ui.emptyInventorySlot);

    // Throwing away an empty slot removes nothing and saves.
    t.removeSave();
    t.floating();
    // The selection is still on slot 4, now empty, so no question comes up and no answer is
    // needed.
    t.click("removeItemFromInventory");
    EXPECT_EQ(t.gm().inventory, slots({1, 2, 3}));
    EXPECT_TRUE(t.savedFile());
}

TEST(MenuInventory, NothingSelectedNothingHappens) {
    MenuWorld t(itemsCatalogue());
    t.enter();
    t.removeSave();
    t.seconds(4);  // the refused sign-in's text gone
    t.click("openInventory");
    // Both methods are called directly, because the equip button is disabled while nothing is
    // selected and a press on it would not test the method's own check.
    t.menu().removeItemFromInventory();
    t.menu().equipArtifact();
    t.frames(1);
    EXPECT_EQ(t.gm().inventory, slots({1, 2}));
    EXPECT_TRUE(t.floating().empty());
    EXPECT_FALSE(t.savedFile());
}

TEST(MenuArtifacts, EquipTakesTheFirstFreeSlotAndRefusesCopiesAndAFullSet) {
    MenuWorld t(itemsCatalogue());
    t.enter({}, [](RUK_GameMaster& gm) {
        // Artifact 7 is held twice, in slots 0 and 3, and the one free artifact slot is the middle
        // one, so 8 must land between 7 and 9.
        gm.inventory = slots({7, 8, 9, 7, 3});
        gm.artifacts = {7, 0, 9};
    });
    RUK_UIMenu& ui = t.ui();
    t.click("openInventory");
    t.sounds();
    t.click("selectItemInventory_1");
    t.click("equipArtifact");
    EXPECT_EQ(t.gm().artifacts, (std::vector<int32_t>{7, 8, 9}));
    EXPECT_EQ(ui.artifactImageIcon[1]->sprite, "item8");
    EXPECT_EQ(t.lastFloating(), "en I8 en N2");
    EXPECT_EQ(t.floating().back()->colorText, RUK_Menu::green);
    EXPECT_EQ(t.sounds(), (std::vector<std::string>{"artifact"}));
    DatosAGuardar d;
    ASSERT_TRUE(t.savedFile(&d));
    EXPECT_EQ(d.artifacts, (std::vector<int32_t>{7, 8, 9}));
    // Removed once here, so the check after both refusals proves that neither of them saved.
    t.removeSave();

    // The other copy of 7: already equipped, refused with its sound.
    t.click("selectItemInventory_3");
    t.click("equipArtifact");
    // The text is compared exactly, including the space at its end.
    EXPECT_EQ(t.lastFloating(), "en N3 ");
    EXPECT_EQ(t.floating().back()->colorText, RUK_Menu::yellow);
    EXPECT_EQ(t.sounds(), (std::vector<std::string>{"refuse"}));
    // Artifact 3 with all slots taken: refused without a sound, nothing saved.
    t.click("selectItemInventory_4");
    t.click("equipArtifact");
    EXPECT_EQ(t.lastFloating(), "en T5 ");
    EXPECT_EQ(t.floating().back()->colorText, RUK_Menu::yellow);
    EXPECT_TRUE(t.sounds().empty());
    EXPECT_EQ(t.gm().artifacts, (std::vector<int32_t>{7, 8, 9}));
    EXPECT_FALSE(t.savedFile());

    // Equipped items say so in words on their slots; both copies of 7 are equipped.
    auto tagged = [&] {
        std::vector<int> v;
        for (int i = 0; i < 5; ++i)
            if (t.world.findAny("inventoryEquipped_" + std::to_string(i))->activeSelf())
                v.push_back(i);
        return v;
    };
    // Slots 0 to 3 hold 7, 8, 9 and 7, all equipped by now. Slot 4 holds 3, which was refused, so
    // it has no tag.
    EXPECT_EQ(tagged(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(t.world.findAny("inventoryEquipped_1_text")->get<engine::Label>()->text,
              "en INVENTORY_EQUIPPED");

    // Throwing away either copy of 7 takes it off.
    t.click("selectItemInventory_0");
    t.click("removeItemFromInventory");
    t.click("questionYes");
    EXPECT_EQ(t.gm().artifacts, (std::vector<int32_t>{0, 8, 9}));
    EXPECT_EQ(t.gm().inventory[3], 7);
    t.frames(1);
    // Slot 0 is empty, and the 7 left in slot 3 loses its tag because that id is no longer
    // equipped. Only 8 and 9 remain tagged.
    EXPECT_EQ(tagged(), (std::vector<int>{1, 2}));
}

TEST(MenuArtifacts, TheWindowDrawsTheSlotsAndTakesArtifactsOff) {
    MenuWorld t(itemsCatalogue());
    t.enter({}, [](RUK_GameMaster& gm) {
        gm.inventory = slots({7, 9});
        gm.artifacts = {9, 0, 7};
    });
    t.removeSave();
    RUK_UIMenu& ui = t.ui();
    // A marker no drawing would set: if opening the window drew the empty slot, even with the
    // empty picture, the marker would be gone.
    ui.artifactImageIcon[1]->sprite = "untouched";
    t.sounds();
    t.click("openArtifact");
    EXPECT_TRUE(ui.artifactFrame->activeSelf());
    EXPECT_EQ(ui.artifactAnimator->current(), "OPEN");
    EXPECT_EQ(ui.artifactImageIcon[0]->sprite, "item9");
    EXPECT_EQ(ui.artifactImageIcon[1]->sprite, "untouched") << "empty slots are not drawn";
    EXPECT_EQ(ui.artifactImageIcon[2]->sprite, "item7");
    t.click("removeArtifact_2");
    EXPECT_EQ(t.gm().artifacts, (std::vector<int32_t>{9, 0, 0}));
    EXPECT_EQ(ui.artifactImageIcon[2]->sprite, ui.empty);
    EXPECT_EQ(t.gm().inventory, slots({7, 9})) << "the item stays in the inventory";
    EXPECT_EQ(t.lastFloating(), "en I7 en N1");
    EXPECT_EQ(t.floating().back()->object().parent(), &ui.canvasFrames->object());
    // The sounds of both presses since the last reading: opening the window, then taking the
    // artifact off.
    EXPECT_EQ(t.sounds(), (std::vector<std::string>{"click", "artifact"}));
    EXPECT_TRUE(t.savedFile());
    // An empty slot: nothing changes, no sound, and it is saved.
    t.removeSave();
    t.click("removeArtifact_1");
    EXPECT_EQ(t.gm().artifacts, (std::vector<int32_t>{9, 0, 0}));
    EXPECT_TRUE(t.sounds().empty());
    EXPECT_TRUE(t.savedFile());
    t.click("closeArtifact");
    t.seconds(0.25f);
    EXPECT_FALSE(ui.artifactFrame->activeSelf());
}

TEST(MenuArtifacts, IdsTheCatalogueLacksAreKeptShownAndCanBeDropped) {
    MenuWorld t(itemsCatalogue());
    t.enter({}, [](RUK_GameMaster& gm) {
        gm.inventory = slots({42, 1});
        gm.artifacts = {0, 42, 0};
    });
    RUK_UIMenu& ui = t.ui();
    t.click("openArtifact");
    // Unlike a slot holding zero, which is left as it was, an unknown id is drawn, with the empty
    // picture.
    EXPECT_EQ(ui.artifactImageIcon[1]->sprite, ui.empty);
    t.click("closeArtifact");
    t.seconds(0.25f);
    t.click("openInventory");
    t.click("selectItemInventory_0");
    // With no catalogue entry to name it, the item is shown as # and its id.
    EXPECT_EQ(ui.inventoryTextName->text, "#42");
    EXPECT_EQ(ui.inventoryTextDescription->text, "");
    EXPECT_FALSE(ui.iventoryButtonEquip->interactable);
    // No question here, although 42 is equipped: the item goes at once, from the inventory and
    // from the artifacts.
    t.click("removeItemFromInventory");
    EXPECT_EQ(t.lastFloating(), "#42 en N1");
    EXPECT_EQ(t.gm().inventory, slots({0, 1}));
    EXPECT_EQ(t.gm().artifacts, (std::vector<int32_t>{0, 0, 0}));
}

TEST(MenuArtifacts, TheBattleSeesTheArtifactEquippedInTheMenu) {
    MenuWorld t(menu_tests::withBodies(itemsCatalogue()));
    t.enter({}, [](RUK_GameMaster& gm) {
        gm.heroSelected = {1, 2, 3};
        gm.inventory = slots({3, 8});
    });
    t.click("openInventory");
    t.click("selectItemInventory_0");
    t.click("equipArtifact");
    t.click("selectItemInventory_1");
    t.click("equipArtifact");
    EXPECT_EQ(t.gm().artifacts, (std::vector<int32_t>{3, 8, 0}));
    t.click("closeInventory");
    t.seconds(0.25f);
    t.click("fight");
    t.click("playGameLevel_0");
    // Covers the loading bar's steps and the second it stays full before the battle scene takes
    // over.
    t.seconds(1.5f);
    ASSERT_EQ(t.world.activeScene(), "MAIN");
    t.frames(2);
    auto heroes = t.world.findComponent<RUK_Battle>()->charBoardList;
    // Stops the test here if heroes are missing, since the loop below indexes the first three.
    ASSERT_GE(heroes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const RUK_HeroBoard& h = *heroes[i];
        // Hero ids start at 1 and the list at 0, so hero 1 is entry 0. The entry gives the hero's
        // figures without artifacts.
        const RUK_Hero& r = t.gm().charList[size_t(h.id - 1)];
        // Each of the three heroes gets the full bonus: artifact 3 adds 5 to critical and artifact
        // 8 adds 3 to hit. Armour stays at the hero's own figure, as neither artifact changes it.
        EXPECT_FLOAT_EQ(h.critical, float(r.critical) + 5) << "hero " << h.id;
        EXPECT_FLOAT_EQ(h.hit, float(r.hit) + 3) << "hero " << h.id;
        EXPECT_FLOAT_EQ(h.armor, float(r.armor)) << "hero " << h.id;
    }
}
