// The back button in the menu: the "quit?" question (frameQuit) it asks on the bare menu, and
// every window of the menu joined to it with the operation its own close button calls.
#include "menu/QuitQuestion.h"
#include "scenes/menu/MenuBuild.h"
#include "services/ServiceScreens.h"

namespace scenes::menu {

void buildQuitQuestion(MenuBuild& b) {
    RUK_UIMenu& ui = b.ui;
    auto& q = ui.object().add<QuitQuestion>();
    q.menu = &b.menu;
    Window win = b.window("frameQuit", &ui.canvasFrames->object(), {860, 520}, {0, 0}, nullptr);
    q.frame = win.root;
    b.caption("frameQuit_text", win.panel, centred({0, 100}, {760, 200}), "QUIT_ASK", 50);
    auto& yes = b.action(
        "quitYes", win.panel, centred({-190, -150}, {330, 130}), [&q] { q.yes(); }, "button_red");
    b.caption("quitYes_text", &yes.object(), fill(), "QUIT_YES", 44);
    auto& no = b.action("quitNo", win.panel, centred({190, -150}, {330, 130}), [&q] { q.no(); });
    b.caption("quitNo_text", &no.object(), fill(), "K1", 44);
}

void joinBackButton(MenuBuild& b) {
    engine::World& w = b.w;
    RUK_UIMenu& ui = b.ui;
    RUK_Menu& m = b.menu;
    auto* q = ui.object().get<QuitQuestion>();
    auto* s = ui.object().get<ServiceScreens>();
    // The hero sheet's spell panel opens over the sheet, and the purchase question over the
    // shop: each closes first.
    const std::pair<engine::Object*, engine::BackStack::Action> windows[] = {
        {&ui.canvasStats->object(), [&m] { m.closeChar(); }},
        {ui.canvasSpell, [&m] { m.closeSpell(); }},
        {&ui.canvasShop->object(), [&m] { m.closeShop(); }},
        {ui.frameShopAuxiliar, [&m] { m.closeShopAuxiliar(); }},
        {&ui.canvasInventory->object(), [&m] { m.closeInventory(); }},
        {ui.artifactFrame, [&m] { m.closeArtifact(); }},
        {ui.frameItemWon, [&m] { m.closeItem(); }},
        {ui.levelFrame, [&m] { m.closeLevelFrame(); }},
        {ui.infoFrame, [&m] { m.closeInfo(); }},
        {ui.frameAds, [&m] { m.closeADS(); }},
        {ui.accountFrame, [&m] { m.closeAccount(); }},
        {s->achievementsFrame, [s] { s->close(s->achievementsFrame, s->achievementsAnimator); }},
        {s->leaderboardFrame, [s] { s->close(s->leaderboardFrame, s->leaderboardAnimator); }},
        {ui.frameHudRemove, [&ui] { ui.frameHudRemove->setActive(false); }},
        {ui.frameRateApp, [&m] { m.rateNo(); }},
        {q->frame, [q] { q->no(); }},
        // Answered, not closed: the first start's language, and a level that is loading.
        {ui.frameLanguage, {}},
        {ui.frameLoading, {}},
    };
    for (const auto& [window, close] : windows) w.back.join(*window, close);
    w.back.whenBare(*q, [q] { q->open(); });
}

}  // namespace scenes::menu
