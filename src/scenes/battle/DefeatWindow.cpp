// The defeat window, opened by the level's outcome: the message and the button that leaves.
#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

void buildDefeatWindow(Hud& h) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    ui.failedFrame = &window(w, "failedFrame", &h.canvas, {760, 520}, ui.failedAnimFrame);
    ui.textFailedInfo =
        &caption(w, "textFailedInfo", ui.failedFrame, centred({0, 120}, {680, 160}), 52);
    auto& failExit = action(
        w, "exit", ui.failedFrame, centred({0, -140}, {420, 110}), [b = &h.battle] { b->exit(); },
        "button_red");
    ui.textFailedButton = &caption(w, "textFailedButton", &failExit.object(), fill(), 40);
}

}  // namespace scenes::battle
