// The victory window, opened by the level's outcome: the clock, the crystal gauge, the coins and
// experience won, each party hero's experience and level-ups, the loot, and the button that
// leaves the battle with the reward.
#include <fmt/format.h>

#include "battle/VictoryExperience.h"
#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

// Lays the window out from the top down, with wonFrame made first because the rest hangs under it.
// Pointers to the labels and images go into RUK_UIBattle, which is how later code reaches them, as
// no figures are written here. The hero rows go to a VictoryExperience component instead, on an
// object of its own outside the frame, which is given the battle and the frame by pointer. The
// exit button calls straight into the battle.
void buildVictoryWindow(Hud& h) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    ui.wonFrame = &window(w, "wonFrame", &h.canvas, {860, 1340}, ui.wonAnimFrame);
    ui.textWinInfo = &caption(w, "textWinInfo", ui.wonFrame, centred({0, 590}, {780, 100}), 56);
    ui.wonTimerText =
        &caption(w, "wonTimerText", ui.wonFrame, centred({0, 515}, {400, 60}), 40, kDim);
    ui.wonGemImage =
        &image(w, "wonGemImage", ui.wonFrame, centred({0, 400}, {420, 140}), "crystal");
    ui.wonGemImage->fillMethod = engine::FillMethod::Horizontal;
    ui.wonTextCoins = &sized(w, "wonTextCoins", ui.wonFrame, centred({0, 275}, {700, 70}), 42);
    ui.wonTextExp = &sized(w, "wonTextExp", ui.wonFrame, centred({0, 205}, {700, 70}), 42);

    engine::Object& holder = w.create("victoryExperience");
    auto& rows = holder.add<VictoryExperience>();
    rows.battle = &h.battle;
    rows.window = ui.wonFrame;
    for (int i = 0; i < 3; ++i) {
        // Plates 84 high stand 92 apart, at 110, 18 and -74, which leaves 8 units between them.
        const float y = 110.0f - 92 * float(i);
        auto& plate = image(w, fmt::format("wonHero_{}", i), ui.wonFrame,
                            centred({0, y}, {780, 84}), "panel", {0.16f, 0.14f, 0.24f, 0.9f});
        plate.raycastTarget = false;
        // gains and levelUps grow together in this loop, so index i means the same row in both.
        // The two labels meet at x = -10 (-185 + 175 and 180 - 190) and do not overlap.
        rows.gains.push_back(&caption(w, fmt::format("wonHeroExp_{}", i), &plate.object(),
                                      centred({-185, 0}, {350, 76}), 32, kText,
                                      engine::TextAnchor::MiddleLeft));
        rows.levelUps.push_back(&caption(w, fmt::format("wonHeroLevel_{}", i), &plate.object(),
                                         centred({180, 0}, {380, 76}), 30, {1, 0.86f, 0.4f, 1},
                                         engine::TextAnchor::MiddleRight));
    }

    ui.textWinLoot =
        &caption(w, "textWinLoot", ui.wonFrame, centred({0, -195}, {700, 60}), 36, kDim);
    ui.imageLootIcon = &image(w, "imageLootIcon", ui.wonFrame, centred({-200, -305}, {130, 130}));
    ui.textLootName = &caption(w, "textLootName", ui.wonFrame, centred({80, -305}, {440, 80}), 40);
    // The press captures a pointer to the battle, not h, so it does not depend on the Hud
    // reference after this function returns.
    auto& wonExit = action(
        w, "exit", ui.wonFrame, centred({0, -530}, {420, 130}), [b = &h.battle] { b->exit(); },
        "button_green");
    ui.wonContinueButton = &wonExit;
    ui.textWinButton = &caption(w, "textWinButton", &wonExit.object(), fill(), 40);
}

}  // namespace scenes::battle
