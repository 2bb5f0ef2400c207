// The pause window: continue, or leave the battle.
#include "menu/SettingsWindow.h"
#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

void buildPausePanel(Hud& h) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    // Tall enough for the battle's aids below the two buttons (Aids.cpp adds them), and the
    // settings button under them.
    ui.pauseFrame = &window(w, "pauseFrame", &h.canvas, {760, 1330}, ui.pauseAnimFrame);
    ui.textPauseInfo =
        &caption(w, "textPauseInfo", ui.pauseFrame, centred({0, 480}, {680, 120}), 48);
    auto& cont = action(
        w, "closePause", ui.pauseFrame, centred({0, 340}, {420, 110}),
        [b = &h.battle] { b->closePause(); }, "button_green");
    ui.textPauseContinue = &caption(w, "textPauseContinue", &cont.object(), fill(), 40);
    auto& leave = action(
        w, "exit", ui.pauseFrame, centred({0, 200}, {420, 110}), [b = &h.battle] { b->exit(); },
        "button_red");
    ui.textPauseExit = &caption(w, "textPauseExit", &leave.object(), fill(), 40);
    auto& settings = action(w, "openSettings", ui.pauseFrame, centred({0, -575}, {640, 124}), [&w] {
        if (auto* s = w.findComponent<SettingsWindow>()) s->open();
    });
    image(w, "openSettings_icon", &settings.object(), centred({-250, 0}, {90, 90}), "gear")
        .raycastTarget = false;
    settings.object().add<SettingsCaption>().label =
        &caption(w, "openSettings_text", &settings.object(), fill(), 40);
}

}  // namespace scenes::battle
