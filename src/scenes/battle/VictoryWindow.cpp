// The victory window, opened by the level's outcome: the clock, the crystal gauge, the coins and
// experience won, the loot, and the button that leaves the battle with the reward.
#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

void buildVictoryWindow(Hud& h) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    ui.wonFrame = &window(w, "wonFrame", &h.canvas, {860, 1000}, ui.wonAnimFrame);
    ui.textWinInfo = &caption(w, "textWinInfo", ui.wonFrame, centred({0, 410}, {780, 100}), 56);
    ui.wonTimerText =
        &caption(w, "wonTimerText", ui.wonFrame, centred({0, 330}, {400, 60}), 40, kDim);
    ui.wonGemImage =
        &image(w, "wonGemImage", ui.wonFrame, centred({0, 200}, {420, 140}), "crystal");
    ui.wonGemImage->fillMethod = engine::FillMethod::Horizontal;
    ui.wonTextCoins = &sized(w, "wonTextCoins", ui.wonFrame, centred({0, 70}, {700, 70}), 42);
    ui.wonTextExp = &sized(w, "wonTextExp", ui.wonFrame, centred({0, 0}, {700, 70}), 42);
    ui.textWinLoot =
        &caption(w, "textWinLoot", ui.wonFrame, centred({0, -80}, {700, 60}), 36, kDim);
    ui.imageLootIcon = &image(w, "imageLootIcon", ui.wonFrame, centred({-200, -190}, {130, 130}));
    ui.textLootName = &caption(w, "textLootName", ui.wonFrame, centred({80, -190}, {440, 80}), 40);
    auto& wonExit = action(
        w, "exit", ui.wonFrame, centred({0, -380}, {420, 110}), [b = &h.battle] { b->exit(); },
        "button_green");
    ui.wonContinueButton = &wonExit;
    ui.textWinButton = &caption(w, "textWinButton", &wonExit.object(), fill(), 40);
}

}  // namespace scenes::battle
