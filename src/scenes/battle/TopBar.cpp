// The HUD's canvas and its top bar: the pause button, the level's name, the clock and the
// party's artifacts.
#include <fmt/format.h>

#include "engine/Camera.h"
#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

// Creates the canvas and the HUD component that the other builders fill, then the bar along its
// top edge. The canvas has to come first, since buildTopBar draws under it and stores its pointers
// in the component. The camera is looked up on the battle's object and must already be there.
RUK_UIBattle& buildHudCanvas(engine::World& w, const Settings& s, RUK_Battle& battle) {
    engine::Object& hud = canvas(w, "canvasHUD", 0);
    auto& ui = hud.add<RUK_UIBattle>();
    ui.myCam = battle.object().get<engine::Camera>();
    ui.tileNormal = s.battle.tileNormal;
    ui.tileSelected = s.battle.tileSelected;
    ui.empty = s.battle.empty;
    ui.emptyBuff = s.battle.emptyBuff;
    // The look of an empty inventory slot comes from the menu's settings, as does
    // epicityColorInventory below, so the two screens share one source.
    ui.emptyInventorySlot = s.menu.emptyInventorySlot;
    ui.epicityColor = s.battle.epicityColor;
    ui.epicityColorInventory = s.menu.epicityColorInventory;
    ui.canvasHUD = &hud;
    ui.parentTextCombat = &uiObject(w, "parentTextCombat", &hud, fill());
    return ui;
}

void buildTopBar(Hud& h) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    // Anchored to the top centre: 120 high with its middle 60 below the edge, the bar touches the
    // top of the canvas.
    Rect top{{0.5f, 1}, {0.5f, 1}, {0, -60}, {1080, 120}};
    engine::Object& bar0 =
        image(w, "topBar", &h.canvas, top, "panel", {0.16f, 0.14f, 0.22f, 0.92f}).object();
    auto& pause = action(w, "openPause", &bar0, centred({-470, 0}, {100, 90}),
                         [b = &h.battle] { b->openPause(); });
    label(w, "openPauseIcon", &pause.object(), fill(), "II", 44, kText);
    ui.textNameLevel = &caption(w, "textNameLevel", &bar0, centred({-160, 0}, {440, 100}), 44);
    ui.charTimerText = &caption(w, "charTimerText", &bar0, centred({160, 0}, {180, 100}), 40, kDim);
    for (int j = 0; j < 3; ++j)
        ui.artifactImage.push_back(&image(w, fmt::format("artifactImage_{}", j), &bar0,
                                          centred({300.0f + 90 * j, 0}, {80, 80})));
}

}  // namespace scenes::battle
