// The pause window: continue, leave the battle, the settings; and the question put before
// leaving.
#include "battle/LeaveQuestion.h"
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

    // Leaving asks first; the question's answers sit low in its window, well below this button.
    engine::Object& holder = w.create("leaveQuestion");
    auto& q = holder.add<LeaveQuestion>();
    q.battle = &h.battle;
    auto& leave = action(
        w, "askExit", ui.pauseFrame, centred({0, 200}, {420, 110}), [q = &q] { q->ask(); },
        "button_red");
    ui.textPauseExit = &caption(w, "textPauseExit", &leave.object(), fill(), 40);
    auto& settings = action(w, "openSettings", ui.pauseFrame, centred({0, -575}, {640, 124}), [&w] {
        if (auto* s = w.findComponent<SettingsWindow>()) s->open();
    });
    image(w, "openSettings_icon", &settings.object(), centred({-250, 0}, {90, 90}), "gear")
        .raycastTarget = false;
    settings.object().add<SettingsCaption>().label =
        &caption(w, "openSettings_text", &settings.object(), fill(), 40);

    q.shade = &image(w, "leaveShade", &h.canvas, fill(), "", {0, 0, 0, 0.5f}).object();
    q.shade->setActive(false);
    q.frame = &window(w, "leaveFrame", &h.canvas, {780, 620}, q.anim);
    q.title = &caption(w, "leaveTitle", q.frame, centred({0, 210}, {700, 90}), 48);
    q.info = &caption(w, "leaveInfo", q.frame, centred({0, 60}, {700, 170}), 34, kDim);
    auto& stay = action(
        w, "stayInBattle", q.frame, centred({-185, -180}, {330, 130}), [q = &q] { q->answerNo(); },
        "button_green");
    q.noText = &caption(w, "stayInBattleText", &stay.object(), fill(), 40);
    auto& yes = action(
        w, "exit", q.frame, centred({185, -180}, {330, 130}), [q = &q] { q->answerYes(); },
        "button_red");
    q.yesText = &caption(w, "exitText", &yes.object(), fill(), 40);
}

}  // namespace scenes::battle
