// The pause window: continue, or leave the battle.
#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

void buildPausePanel(Hud& h) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    // Tall enough for the battle's aids below the two buttons (Aids.cpp adds them).
    ui.pauseFrame = &window(w, "pauseFrame", &h.canvas, {760, 1180}, ui.pauseAnimFrame);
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
}

}  // namespace scenes::battle
