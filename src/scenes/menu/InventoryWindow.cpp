// The inventory (canvasInventory): fifteen slots, the selector, the selected item's name and
// description, the equip and discard buttons; and the artifact window (artifactFrame) with the
// three equipped artifacts.
#include <fmt/format.h>

#include "menu/ItemWords.h"
#include "scenes/menu/MenuBuild.h"

namespace scenes::menu {

using engine::Object;

// Builds the bag as a canvas of its own and the artifact window as a frame under canvasFrames. In
// both, a slot's number ties everything together: the press passes it to RUK_Menu, and the slot's
// picture is pushed at that same index in RUK_UIMenu. ItemWords, added to the bag's panel,
// receives the plates that mark equipped items, the rarity label and the menu. The slots must be
// made before ItemWords is filled, since it takes the finished list.
void buildInventoryWindow(MenuBuild& b) {
    engine::World& w = b.w;
    RUK_UIMenu& ui = b.ui;
    RUK_Menu& m = b.menu;
    Object& root = canvas(w, "canvasInventory", 12);
    ui.canvasInventory = root.get<engine::Canvas>();
    image(w, "canvasInventory_dim", &root, fill(), "", {0.02f, 0.02f, 0.05f, 0.6f});
    Object& panel = image(w, "inventoryWindow", &root, centred({0, -20}, {1020, 1400}),
                          "frame_window", MenuBuild::kPanel)
                        .object();
    ui.inventoryAnimator =
        &panel.add<engine::Animator>(std::vector<std::string>{"OPEN", "CLOSE"}, "");
    b.closeButton("closeInventory", &panel, [&m] { m.closeInventory(); });
    ui.textInventory = &b.text("textInventory", &panel, centred({0, 620}, {700, 90}), 60);
    ui.emptyInventorySlot = b.s.emptyInventorySlot;
    ui.empty = b.s.empty;
    ui.epicityColorInventory = b.s.epicityColorInventory;
    std::vector<Object*> equipped;
    for (int i = 0; i < 15; ++i) {
        // Five slots to a row, 180 apart: slot 7 has column 2 and row 1, so x = -360 + 360 = 0 and
        // y = 420 - 180 = 240. The row relies on whole-number division of i by 5.
        float x = -360.0f + 180 * float(i % 5), y = 420.0f - 180 * float(i / 5);
        auto& slot = b.action(
            fmt::format("selectItemInventory_{}", i), &panel, centred({x, y}, {164, 164}),
            [&m, i] { m.selectItemInventory(i); }, b.s.emptyInventorySlot);
        auto& img = image(w, fmt::format("inventoryImageItems_{}", i), &slot.object(), fill(12),
                          b.s.emptyInventorySlot);
        // The picture lies over the button, so it must let touches through or the slot could not
        // be pressed. The plate below does the same.
        img.raycastTarget = false;
        ui.inventoryImageItems.push_back(&img);
        // Said in words over a slot whose item is equipped.
        auto& plate =
            image(w, fmt::format("inventoryEquipped_{}", i), &slot.object(),
                  {{0, 0}, {1, 0}, {0, 22}, {-12, 36}}, "panel", {0.05f, 0.04f, 0.08f, 0.85f});
        plate.raycastTarget = false;
        auto& tag = b.text(fmt::format("inventoryEquipped_{}_text", i), &plate.object(), fill(), 26,
                           {1, 0.85f, 0.35f, 1});
        tag.wrap = false;
        // Plates start hidden and are kept by slot number, so equipped[i] belongs to
        // selectItemInventory(i).
        plate.object().setActive(false);
        equipped.push_back(&plate.object());
    }
    // Parked at x = 2000, far outside the 1020 wide panel, so no slot looks selected at first. At
    // 180 against the slot's 164 it shows 8 units beyond each side of a slot it is centred on.
    ui.imageInventorySelector = &image(w, "imageInventorySelector", &panel,
                                       centred({2000, 0}, {180, 180}), "frame_legendary");
    ui.imageInventorySelector->raycastTarget = false;
    ui.inventoryTextName = &b.text("inventoryTextName", &panel, centred({0, -70}, {900, 70}), 48);
    auto& rarity =
        b.text("inventoryTextRarity", &panel, centred({0, -125}, {900, 44}), 30, MenuBuild::kDim);
    auto& tags = panel.add<ItemWords>();
    // Has to follow the loop, which is what fills the list.
    tags.equipped = equipped;
    tags.menu = &m;
    tags.selected = &rarity;
    ui.inventoryTextDescription = &b.text("inventoryTextDescription", &panel,
                                          centred({0, -250}, {900, 180}), 36, MenuBuild::kDim);
    auto& equip = b.action(
        "equipArtifact", &panel, centred({-220, -480}, {380, 120}), [&m] { m.equipArtifact(); },
        "button_green");
    // Nothing is selected yet: there is nothing to equip.
    equip.interactable = false;
    b.markWhenDisabled(equip);
    ui.iventoryButtonEquip = &equip;
    ui.textInventoryEquip = &b.text("textInventoryEquip", &equip.object(), fill(), 46);
    auto& discard = b.action(
        "removeItemFromInventory", &panel, centred({220, -480}, {380, 120}),
        [&m] { m.removeItemFromInventory(); }, "button_red");
    ui.textInventoryRemove = &b.text("textInventoryRemove", &discard.object(), fill(), 46);
    // Hidden by switching off the Canvas component; the object itself stays active, unlike the
    // frames that are hidden with setActive(false).
    ui.canvasInventory->enabled = false;
}

// The three places stand at x = -280, 0 and 280, and a press passes the place's number to
// removeArtifact. Each picture starts as the empty sprite and ignores touches, so the slot button
// under it gets them.
void buildArtifactWindow(MenuBuild& b) {
    engine::World& w = b.w;
    RUK_UIMenu& ui = b.ui;
    RUK_Menu& m = b.menu;
    Window win = b.window("artifactFrame", &ui.canvasFrames->object(), {960, 820}, {0, 0},
                          &ui.artifactAnimator);
    ui.artifactFrame = win.root;
    b.closeButton("closeArtifact", win.panel, [&m] { m.closeArtifact(); });
    ui.textArtifactInfo = &b.text("textArtifactInfo", win.panel, centred({0, 300}, {760, 90}), 52);
    for (int i = 0; i < 3; ++i) {
        auto& slot = b.action(
            fmt::format("removeArtifact_{}", i), win.panel,
            centred({-280.0f + 280 * i, 60}, {220, 220}), [&m, i] { m.removeArtifact(i); },
            "slot_empty");
        auto& img =
            image(w, fmt::format("artifactImageIcon_{}", i), &slot.object(), fill(16), b.s.empty);
        img.raycastTarget = false;
        ui.artifactImageIcon.push_back(&img);
    }
    ui.textArtifactTip =
        &b.text("textArtifactTip", win.panel, centred({0, -220}, {860, 200}), 38, MenuBuild::kDim);
}

}  // namespace scenes::menu
