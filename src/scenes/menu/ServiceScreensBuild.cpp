// The local games service's screens (services/ServiceScreens.h): the achievement list, the
// leaderboard and the unlock notice.
#include <fmt/format.h>

#include "scenes/menu/MenuBuild.h"
#include "services/ServiceScreens.h"

namespace scenes::menu {

using engine::Object;

namespace {

constexpr size_t kScoreRows = 10;

}  // namespace

void buildServiceScreens(MenuBuild& b) {
    engine::World& w = b.w;
    RUK_UIMenu& ui = b.ui;
    auto& s = ui.object().add<ServiceScreens>();
    RUK_Menu& m = b.menu;
    s.menu = &m;
    s.account = &b.account;
    s.click = [&m] {
        if (m.sourceMenu) m.sourceMenu->playOneShot(m.clicClip);
    };
    s.unlockedColor = MenuBuild::kText;
    s.lockedColor = MenuBuild::kDim;

    Window ach = b.window("achievementsFrame", &ui.canvasFrames->object(), {1000, 1640}, {0, 0},
                          &s.achievementsAnimator);
    s.achievementsFrame = ach.root;
    b.closeButton("closeAchievements", ach.panel,
                  [&s] { s.close(s.achievementsFrame, s.achievementsAnimator); });
    b.caption("achievementsFrame_title", ach.panel, centred({0, 740}, {700, 90}),
              "MENU_ACHIEVEMENTS", 56);
    for (int n = 1; n <= 11; ++n) {
        const float y = 620 - float(n - 1) * 128;
        const std::string name = fmt::format("achievement_{}", n);
        ServiceScreens::Row& r = s.rows[size_t(n - 1)];
        Object& row = uiObject(w, name, ach.panel, centred({0, y}, {920, 120}));
        r.mark = &image(w, name + "_mark", &row, centred({-405, 0}, {80, 80}), "lock");
        r.mark->preserveAspect = true;
        r.name =
            &b.text(name + "_name", &row, {{0, 0.5f}, {0, 0.5f}, {110, 36}, {470, 50}, {0, 0.5f}},
                    38, MenuBuild::kText, engine::TextAnchor::MiddleLeft);
        r.state =
            &b.text(name + "_state", &row, {{1, 0.5f}, {1, 0.5f}, {0, 34}, {340, 50}, {1, 0.5f}},
                    24, MenuBuild::kDim, engine::TextAnchor::MiddleRight);
        r.condition =
            &b.text(name + "_info", &row, {{0, 0.5f}, {0, 0.5f}, {110, -20}, {810, 80}, {0, 0.5f}},
                    26, MenuBuild::kDim, engine::TextAnchor::MiddleLeft);
    }

    Window lb = b.window("leaderboardFrame", &ui.canvasFrames->object(), {900, 1100}, {0, 0},
                         &s.leaderboardAnimator);
    s.leaderboardFrame = lb.root;
    b.closeButton("closeLeaderboard", lb.panel,
                  [&s] { s.close(s.leaderboardFrame, s.leaderboardAnimator); });
    b.caption("leaderboardFrame_title", lb.panel, centred({0, 470}, {640, 90}), "MENU_RANKING", 56);
    for (size_t i = 0; i < kScoreRows; ++i)
        s.scoreRows.push_back(&b.text(fmt::format("leaderboard_{}", i + 1), lb.panel,
                                      centred({0, 340 - float(i) * 80}, {760, 70}), 40));
    s.leaderboardEmpty =
        &b.text("leaderboardEmpty", lb.panel, centred({0, 0}, {760, 300}), 40, MenuBuild::kDim);

    // Above every window, so a notice shows whatever is open.
    Object& top = canvas(w, "canvasNotice", 60);
    auto& plate = image(w, "achievementNotice", &top,
                        {{0.5f, 1}, {0.5f, 1}, {0, -30}, {860, 190}, {0.5f, 1}}, "frame_window");
    plate.raycastTarget = false;
    s.notice = &plate.object();
    image(w, "achievementNotice_mark", s.notice, centred({-340, 0}, {110, 110}), "gem")
        .preserveAspect = true;
    s.noticeTitle = &b.text("achievementNotice_title", s.notice, centred({70, 38}, {640, 60}), 34,
                            MenuBuild::kDim);
    s.noticeName = &b.text("achievementNotice_name", s.notice, centred({70, -30}, {640, 70}), 44);
    s.notice->setActive(false);
}

}  // namespace scenes::menu
