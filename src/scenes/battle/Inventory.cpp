// The item frame: fifteen inventory slots, the selector over the chosen one, the item's name
// and description, and the use button.
#include <fmt/format.h>

#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

void buildInventory(Hud& h) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    engine::Object& itemFrame = *ui.framesBattle[2];
    for (int i = 0; i < 15; ++i) {
        // A slot's spacing is a thumb's width, so each takes its own touches.
        float x = -458.0f + 124 * float(i % 5), y = 124 - 124 * float(i / 5);
        auto& b = action(
            w, fmt::format("inventorySlector_{}", i), &itemFrame, centred({x, y}, {112, 112}),
            [b = &h.battle, i] { b->inventorySlector(i); }, "slot_inventory");
        auto& img = image(w, fmt::format("inventoryImageItems_{}", i), &b.object(), fill(6));
        img.raycastTarget = false;
        ui.inventoryImageItems.push_back(&img);
    }
    ui.inventorySelector =
        &image(w, "inventorySelector", &itemFrame, centred({2000, 0}, {122, 122}), "frame_epic");
    ui.inventorySelector->raycastTarget = false;
    ui.inventoryTextName =
        &caption(w, "inventoryTextName", &itemFrame, centred({320, 120}, {420, 60}), 34);
    ui.inventoryTextDescription = &caption(w, "inventoryTextDescription", &itemFrame,
                                           centred({320, 20}, {420, 130}), 26, kDim);
    auto& use = action(
        w, "useItem", &itemFrame, centred({320, -120}, {300, 110}),
        [b = &h.battle] { b->useItem(); }, "button_green");
    ui.textUseItem = &caption(w, "useItem_caption", &use.object(), fill(), 36);
}

}  // namespace scenes::battle
