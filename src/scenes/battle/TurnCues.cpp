// The turn cues' elements (the shade behind the windows that must be answered, the "enemy's
// turn" banner, the acting hero's tag, fallen heroes' marks) and the back button: the pause
// window opens with nothing else open, and closes; the windows that must be answered take the
// press and do nothing.
#include <fmt/format.h>

#include "battle/LeaveQuestion.h"
#include "battle/TurnCues.h"
#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

using engine::Color;
using engine::Object;

namespace {

constexpr Color kPlate{0.04f, 0.03f, 0.07f, 0.92f};

}  // namespace

engine::Image& buildModalShade(Hud& h) {
    auto& shade = image(h.w, "modalShade", &h.canvas, fill(), "", {0, 0, 0, 0.6f});
    shade.enabled = false;
    return shade;
}

void buildTurnCues(Hud& h, engine::Image& shade) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    Object& o = w.create("turnCues");
    auto& cues = o.add<TurnCues>();
    cues.battle = &h.battle;
    cues.ui = &ui;
    cues.shade = &shade;
    RUK_Battle* battle = &h.battle;
    w.back.join(*ui.pauseFrame, [battle] { battle->closePause(); });
    // The question before leaving, over the pause window: back answers it "stay".
    if (Object* q = w.findAny("leaveQuestion"))
        if (auto* leave = q->get<LeaveQuestion>())
            w.back.join(*leave->frame, [leave] { leave->answerNo(); });
    for (Object* answered : {ui.wonFrame, ui.failedFrame, ui.frameReward})
        w.back.join(*answered, {});
    w.back.whenBare(cues, [battle] { battle->openPause(); });
    for (const char* tab : {"setMove", "setCast", "setItem", "PASS"})
        cues.tabs.push_back(w.findAny(tab)->get<engine::Button>());

    // Where the action frames show on a hero's turn: empty while an enemy acts.
    Rect banner{{0.5f, 0}, {0.5f, 0}, {0, 465}, {640, 120}};
    auto& plate = image(w, "enemyTurnBanner", &h.canvas, banner, "panel", kPlate);
    plate.raycastTarget = false;
    ui.textEnemyTurn =
        &caption(w, "textEnemyTurn", &plate.object(), fill(), 52, {1, 0.55f, 0.45f, 1});
    cues.enemyBanner = &plate.object();
    plate.object().setActive(false);

    for (size_t i = 0; i < ui.charImageAvatar.size(); ++i) {
        Object* panel = ui.charImageAvatar[i]->object().parent();
        auto& tag = image(w, fmt::format("charTurnTag_{}", i), panel,
                          {{0.5f, 1}, {0.5f, 1}, {10, -26}, {200, 44}}, "panel", kPlate);
        tag.raycastTarget = false;
        ui.charTextTurn.push_back(
            &caption(w, fmt::format("charTextTurn_{}", i), &tag.object(), fill(), 24, kText));
        cues.turnTags.push_back(&tag.object());
        tag.object().setActive(false);

        Object& avatar = ui.charImageAvatar[i]->object();
        auto& fallen = image(w, fmt::format("charFallen_{}", i), &avatar,
                             {{0, 0}, {1, 0}, {0, 18}, {0, 36}}, "", kPlate);
        fallen.raycastTarget = false;
        cues.fallenTags.push_back(&fallen.object());
        ui.charTextFallen.push_back(
            &caption(w, fmt::format("charTextFallen_{}", i), &fallen.object(), fill(), 26, kText));
        fallen.object().setActive(false);
    }
}

}  // namespace scenes::battle
