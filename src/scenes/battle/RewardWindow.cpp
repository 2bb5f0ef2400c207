// The reward offer: a rewarded video doubles the victory's coins and experience.
#include "battle/RUK_Level.h"
#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

// Builds the offer and connects its two answers: accepting calls the level and then hides the
// frame, declining only hides it. The level is reached through the battle when the button is
// pressed, so levelManager may still be unset while the window is built, but not once the offer is
// shown.
void buildRewardWindow(Hud& h) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    // A local is enough here: the animator that window() asks for is not kept in the HUD, unlike
    // the defeat window's.
    engine::Animator* rewardAnim = nullptr;
    ui.frameReward = &window(w, "frameReward", &h.canvas, {800, 560}, rewardAnim);
    ui.textRewardInfo =
        &caption(w, "textRewardInfo", ui.frameReward, centred({0, 190}, {720, 120}), 38);
    ui.textRewardCoin =
        &sized(w, "textRewardCoin", ui.frameReward, centred({0, 80}, {720, 70}), 42);
    ui.textRewardExp = &sized(w, "textRewardExp", ui.frameReward, centred({0, 10}, {720, 70}), 42);
    auto& yes = action(
        w, "yesAddReward", ui.frameReward, centred({-185, -170}, {340, 110}),
        [b = &h.battle, f = ui.frameReward] {
            b->levelManager->yesAddReward();
            f->setActive(false);
        },
        "button_green");
    ui.textRewardYes = &caption(w, "textRewardYes", &yes.object(), fill(), 40);
    // Declining keeps the single reward; the victory window is there behind.
    auto& no = action(w, "noAddReward", ui.frameReward, centred({185, -170}, {340, 110}),
                      [f = ui.frameReward] { f->setActive(false); });
    ui.textRewardNo = &caption(w, "textRewardNo", &no.object(), fill(), 40);
}

}  // namespace scenes::battle
