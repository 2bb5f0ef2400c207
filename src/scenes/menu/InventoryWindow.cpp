// The inventory (canvasInventory): fifteen slots, the selector, the selected item's name and
// description, the equip and discard buttons; and the artifact window (artifactFrame) with the
// three equipped artifacts.
#include <fmt/format.h>

#include "scenes/menu/MenuBuild.h"

namespace scenes::menu {

using engine::Object;

// FIXME: the buttons of both windows call their operations once those exist; until then they
// are laid out, named and not interactable.
void buildInventoryWindow(MenuBuild& b) {
    engine::World& w = b.w;
    RUK_UIMenu& ui = b.ui;
    Object& root = canvas(w, "canvasInventory", 12);
    ui.canvasInventory = root.get<engine::Canvas>();
    image(w, "canvasInventory_dim", &root, fill(), "", {0.02f, 0.02f, 0.05f, 0.6f});
    Object& panel = image(w, "inventoryWindow", &root, centred({0, -20}, {1020, 1400}),
                          "frame_window", MenuBuild::kPanel)
                        .object();
    ui.inventoryAnimator =
        &panel.add<engine::Animator>(std::vector<std::string>{"OPEN", "CLOSE"}, "");
    b.closeButton("closeInventory", &panel, [] {}).interactable = false;
    ui.textInventory = &b.text("textInventory", &panel, centred({0, 620}, {700, 90}), 60);
    ui.emptyInventorySlot = b.s.emptyInventorySlot;
    ui.empty = b.s.empty;
    ui.epicityColorInventory = b.s.epicityColorInventory;
    for (int i = 0; i < 15; ++i) {
        float x = -360.0f + 180 * float(i % 5), y = 420.0f - 180 * float(i / 5);
        auto& slot = b.action(
            fmt::format("selectItemInventory_{}", i), &panel, centred({x, y}, {164, 164}), [] {},
            b.s.emptyInventorySlot);
        slot.interactable = false;
        auto& img = image(w, fmt::format("inventoryImageItems_{}", i), &slot.object(), fill(12),
                          b.s.emptyInventorySlot);
        img.raycastTarget = false;
        ui.inventoryImageItems.push_back(&img);
    }
    ui.imageInventorySelector = &image(w, "imageInventorySelector", &panel,
                                       centred({2000, 0}, {180, 180}), "frame_legendary");
    ui.imageInventorySelector->raycastTarget = false;
    ui.inventoryTextName = &b.text("inventoryTextName", &panel, centred({0, -60}, {900, 80}), 48);
    ui.inventoryTextDescription = &b.text("inventoryTextDescription", &panel,
                                          centred({0, -200}, {900, 180}), 36, MenuBuild::kDim);
    auto& equip = b.action(
        "equipArtifact", &panel, centred({-220, -480}, {380, 120}), [] {}, "button_green");
    equip.interactable = false;
    ui.iventoryButtonEquip = &equip;
    ui.textInventoryEquip = &b.text("textInventoryEquip", &equip.object(), fill(), 46);
    auto& discard = b.action(
        "removeItemFromInventory", &panel, centred({220, -480}, {380, 120}), [] {}, "button_red");
    discard.interactable = false;
    ui.textInventoryRemove = &b.text("textInventoryRemove", &discard.object(), fill(), 46);
    ui.canvasInventory->enabled = false;
}

void buildArtifactWindow(MenuBuild& b) {
    engine::World& w = b.w;
    RUK_UIMenu& ui = b.ui;
    Window win = b.window("artifactFrame", &ui.canvasFrames->object(), {960, 820}, {0, 0},
                          &ui.artifactAnimator);
    ui.artifactFrame = win.root;
    b.closeButton("closeArtifact", win.panel, [] {}).interactable = false;
    ui.textArtifactInfo = &b.text("textArtifactInfo", win.panel, centred({0, 300}, {760, 90}), 52);
    for (int i = 0; i < 3; ++i) {
        auto& slot = b.action(
            fmt::format("removeArtifact_{}", i), win.panel,
            centred({-280.0f + 280 * i, 60}, {220, 220}), [] {}, "slot_empty");
        slot.interactable = false;
        auto& img =
            image(w, fmt::format("artifactImageIcon_{}", i), &slot.object(), fill(16), b.s.empty);
        img.raycastTarget = false;
        ui.artifactImageIcon.push_back(&img);
    }
    ui.textArtifactTip =
        &b.text("textArtifactTip", win.panel, centred({0, -220}, {860, 200}), 38, MenuBuild::kDim);
}

}  // namespace scenes::menu
