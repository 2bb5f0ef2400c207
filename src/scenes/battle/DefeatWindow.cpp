// The defeat window, opened by the level's outcome: the message, Retry and Exit.
#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

void buildDefeatWindow(Hud& h) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    ui.failedFrame = &window(w, "failedFrame", &h.canvas, {760, 640}, ui.failedAnimFrame);
    ui.textFailedInfo =
        &caption(w, "textFailedInfo", ui.failedFrame, centred({0, 190}, {680, 140}), 52);
    // What the party lacks: the level's recommended level against the party's, and a hint.
    ui.textFailedAdvice =
        &caption(w, "textFailedAdvice", ui.failedFrame, centred({0, 30}, {680, 150}), 32);
    auto& retry = action(
        w, "retry", ui.failedFrame, centred({-180, -200}, {330, 110}),
        [b = &h.battle] { b->retry(); }, "button_green");
    ui.textFailedRetry = &caption(w, "textFailedRetry", &retry.object(), fill(), 40);
    auto& failExit = action(
        w, "exit", ui.failedFrame, centred({180, -200}, {330, 110}), [b = &h.battle] { b->exit(); },
        "button_red");
    ui.textFailedButton = &caption(w, "textFailedButton", &failExit.object(), fill(), 40);
}

}  // namespace scenes::battle
