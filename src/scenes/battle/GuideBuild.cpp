// The first-battle guide's plate (its line, "Got it" and Skip) and its pointer, over the HUD
// and under the windows.
#include "battle/FirstBattleGuide.h"
#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

void buildFirstBattleGuide(Hud& h) {
    engine::World& w = h.w;
    engine::Object& holder = w.create("firstBattleGuide");
    auto& g = holder.add<FirstBattleGuide>();
    g.battle = &h.battle;
    // Just over the tabs, where the battle log stands when shown; over the log then. The board
    // is framed above it while the guide is up (Board.cpp).
    g.lowPosition = {0, 900};
    g.highPosition = {0, 1150};
    Rect plate{{0.5f, 0}, {0.5f, 0}, g.lowPosition, {1060, 180}};
    auto& back = image(w, "guidePanel", &h.canvas, plate, "panel", {0.1f, 0.08f, 0.18f, 0.96f});
    back.raycastTarget = false;
    g.panel = &back.object();
    g.line = &caption(w, "guideLine", g.panel, centred({-200, 0}, {600, 170}), 32, kText,
                      engine::TextAnchor::MiddleLeft);
    auto& ok = action(
        w, "guideOk", g.panel, centred({240, 0}, {190, 124}), [g = &g] { g->gotIt(); },
        "button_green");
    g.okButton = &ok.object();
    g.okText = &caption(w, "guideOkText", g.okButton, fill(4), 28);
    auto& skip =
        action(w, "guideSkip", g.panel, centred({435, 0}, {170, 124}), [g = &g] { g->skip(); });
    g.skipText = &caption(w, "guideSkipText", &skip.object(), fill(4), 28);

    auto& arrow = image(w, "guidePointer", &h.canvas, centred({0, 0}, {72, 82}), "guide_pointer");
    arrow.raycastTarget = false;
    arrow.object().rect.pivot = {0.5f, 0};
    g.pointer = &arrow.object();
    arrow.object().setActive(false);
}

}  // namespace scenes::battle
