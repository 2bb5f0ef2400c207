// The three hero panels along the bottom (avatar, shield, name and level, health and mana) and
// the turn cursor over the board.
#include <fmt/format.h>

#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

void buildHeroPanels(Hud& h) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    for (int i = 0; i < 3; ++i) {
        float x = -357.0f + 357 * i;
        Rect r{{0.5f, 0}, {0.5f, 0}, {x, 130}, {350, 255}};
        auto& panel = image(w, fmt::format("charPanel_{}", i), &h.canvas, r, "panel",
                            {0.55f, 0.55f, 0.62f, 1});
        engine::Object& p = panel.object();
        ui.charImageAvatar.push_back(
            &image(w, fmt::format("charImageAvatar_{}", i), &p, centred({-110, 60}, {110, 110})));
        ui.charImageBuff.push_back(&image(w, fmt::format("charImageBuff_{}", i), &p,
                                          centred({135, 100}, {50, 50}), ui.emptyBuff));
        ui.charTextAvatar.push_back(&sized(w, fmt::format("charTextAvatar_{}", i), &p,
                                           centred({60, 45}, {220, 70}), 26, kText,
                                           engine::TextAnchor::MiddleLeft));
        ui.charImageBarHealth.push_back(&bar(w, fmt::format("charImageBarHealth_{}", i), &p,
                                             centred({0, -38}, {320, 44}), "bar_health"));
        ui.charTextHealth.push_back(
            &sized(w, fmt::format("charTextHealth_{}", i), &p, centred({0, -38}, {320, 44}), 20));
        ui.charImageBarMana.push_back(&bar(w, fmt::format("charImageBarMana_{}", i), &p,
                                           centred({0, -90}, {320, 44}), "bar_mana"));
        ui.charTextMana.push_back(
            &sized(w, fmt::format("charTextMana_{}", i), &p, centred({0, -90}, {320, 44}), 20));
    }

    // The turn cursor floats over the board and never catches a touch.
    // Small enough that, standing on the acting model's head, it covers little of a model one
    // row behind; the battle sets its pivot by the way the picture is turned.
    ui.imageCursorSelector = &image(w, "imageCursorSelector", &h.canvas, centred({0, 0}, {68, 68}));
    ui.imageCursorSelector->raycastTarget = false;
    ui.imageCursorSelector->object().rect.pivot = {0.5f, 1};
}

}  // namespace scenes::battle
