// The level window (levelFrame): the map section's splash with its name, one button per level
// coloured by its type and covered by a lock until unlocked, the section selector; and the
// loading panel (frameLoading) with its bar and tip.
#include <algorithm>

#include <fmt/format.h>

#include "menu/SplashPicture.h"
#include "scenes/menu/MenuBuild.h"

namespace scenes::menu {

using engine::Object;

// Builds the level map and the loading panel, both under canvasFrames. The map is driven by two
// tables: levelsData gives one button per level, and levelInfo gives one button per section along
// with its position, name and splash animation. Frames, locks and recommended levels are pushed in
// level order, so an index into any of these lists is the level's number counted from zero.
// buildLevelSections runs last because it finds the finished level buttons by name and takes over
// their presses.
void buildLevelWindow(MenuBuild& b) {
    engine::World& w = b.w;
    RUK_UIMenu& ui = b.ui;
    RUK_Menu& m = b.menu;
    Window win = b.window("levelFrame", &ui.canvasFrames->object(), {1020, 1560}, {0, -20},
                          &ui.levelAnimator);
    ui.levelFrame = win.root;
    Object& panel = *win.panel;
    b.closeButton("closeLevelFrame", &panel, [&m] { m.closeLevelFrame(); });
    ui.levelsText = &b.text("levelsText", &panel, centred({0, 700}, {700, 90}), 60);

    // Sections may share a splash animation, so each name is listed once, in order of first
    // appearance: sections using A, B, A give the states A, B.
    std::vector<std::string> states;
    for (const auto& section : b.c.levelInfo)
        if (std::find(states.begin(), states.end(), section.nameAnim) == states.end())
            states.push_back(section.nameAnim);
    ui.imageSplashLevel =
        &image(w, "imageSplashLevel", &panel, centred({0, 450}, {940, 360}), "", {1, 1, 1, 1});
    ui.splashLevelAnimator = &ui.imageSplashLevel->object().add<engine::Animator>(states, "");
    // SplashPicture is handed both the animator and the image on this same object, so both must
    // exist before it is set up.
    auto& follow = ui.imageSplashLevel->object().add<SplashPicture>();
    follow.anim = ui.splashLevelAnimator;
    follow.image = ui.imageSplashLevel;
    image(w, "textSplashLevel_plate", &panel, centred({0, 310}, {700, 84}), "panel",
          {0.05f, 0.04f, 0.08f, 0.8f});
    ui.textSplashLevel = &b.text("textSplashLevel", &panel, centred({0, 310}, {680, 80}), 50);

    // Six levels to a row, in level order.
    Object& container = uiObject(w, "levelContainer", &panel, centred({0, -190}, {960, 700}));
    ui.levelContainer = &container;
    for (size_t i = 0; i < b.c.levelsData.size(); ++i) {
        // Level index 7 falls in column 1 of row 1: x = -400 + 160 = -240 and y = 230 - 170 = 60.
        // Buttons of 148 on a step of 160 leave 12 units between neighbours.
        float x = -400.0f + 160 * float(i % 6);
        float y = 230.0f - 170 * float(i / 6);
        int level = int(i);
        // The name is a link, not just a label: buildLevelSections looks up playGameLevel_ plus
        // the index and replaces this press with sections.pressLevel(level). A button it does not
        // find under that name is skipped and keeps the direct call to playGameLevel.
        auto& btn = b.action(
            fmt::format("playGameLevel_{}", i), &container, centred({x, y}, {148, 148}),
            [&m, level] { m.playGameLevel(level); }, "panel");
        btn.object().get<engine::Image>()->color = {0.1f, 0.1f, 0.14f, 1};
        // The frame, like the lock further down, ignores touches so that the whole button stays
        // pressable.
        auto& frame =
            image(w, fmt::format("levelsImageFrame_{}", i), &btn.object(), fill(6), "frame_common");
        frame.raycastTarget = false;
        ui.levelsImageFrame.push_back(&frame);
        b.text(fmt::format("playGameLevel_number_{}", i), &btn.object(),
               centred({-12, 12}, {120, 110}), 56)
            .text = std::to_string(i + 1);
        // A locked level wears a lock in its corner; its number stays readable.
        auto& lock = image(w, fmt::format("levelsImageLocked_{}", i), &btn.object(),
                           centred({42, -42}, {64, 64}), "lock");
        lock.raycastTarget = false;
        ui.levelsImageLocked.push_back(&lock);
        // The party level the level asks for, filled in when the window opens.
        auto& recommended = b.text(fmt::format("levelsTextRecommended_{}", i), &btn.object(),
                                   centred({-26, -52}, {92, 36}), 26, MenuBuild::kDim);
        ui.levelsTextRecommended.push_back(&recommended);
    }
    b.caption("levelsTextRecommendedLegend", &panel, centred({0, 205}, {900, 44}),
              "LEVEL_RECOMMENDED_LEGEND", 30, MenuBuild::kDim);

    // The map sections: a button each, and the selector under the one shown.
    ui.imageSplashSelector =
        &image(w, "imageSplashSelector", &panel, centred({0, -575}, {262, 142}), "button_pressed",
               {1, 0.82f, 0.15f, 1})
             .object();
    // Made before the section buttons and larger than them, 262 by 142 against 230 by 110, the
    // selector shows as a rim of 16 units. It takes no touches, so pressing the rim does nothing.
    ui.imageSplashSelector->get<engine::Image>()->raycastTarget = false;
    for (size_t i = 0; i < b.c.levelInfo.size(); ++i) {
        int k = int(i);
        // The same pos places the range of levels that buildLevelSections writes under this
        // button, so the two stay aligned when the table changes.
        auto& btn = b.action(fmt::format("levelPosition_{}", i), &panel,
                             centred({float(b.c.levelInfo[i].pos), -575}, {230, 110}),
                             [&m, k] { m.levelPosition(k); });
        b.caption(fmt::format("levelPosition_name_{}", i), &btn.object(), fill(4),
                  b.c.levelInfo[i].nameLevel, 28);
    }
    buildLevelSections(b, container, panel);
}

// Covers the whole of canvasFrames with an opaque picture and starts hidden. joinBackButton joins
// this panel with an empty action, so the back button does not close it.
void buildLoadingPanel(MenuBuild& b) {
    engine::World& w = b.w;
    RUK_UIMenu& ui = b.ui;
    auto& back =
        image(w, "frameLoading", &ui.canvasFrames->object(), fill(), "", {0.05f, 0.04f, 0.09f, 1});
    ui.frameLoading = &back.object();
    image(w, "frameLoading_logo", ui.frameLoading, centred({0, 400}, {800, 500}), "title_logo")
        .preserveAspect = true;
    image(w, "loadingBar_back", ui.frameLoading, centred({0, -150}, {860, 70}), "bar_back");
    ui.loadingBar =
        &image(w, "loadingBar", ui.frameLoading, centred({0, -150}, {860, 70}), "bar_exp");
    // The bar lies exactly over bar_back and is revealed sideways by fillAmount, from 0 for empty,
    // so its rectangle never needs resizing.
    ui.loadingBar->fillMethod = engine::FillMethod::Horizontal;
    ui.loadingBar->fillAmount = 0;
    ui.tipTipText = &b.caption("tipTipText", ui.frameLoading, centred({0, -300}, {860, 70}),
                               "MENU_TIP", 42, {1, 0.85f, 0.4f, 1});
    ui.tipText = &b.text("tipText", ui.frameLoading, centred({0, -450}, {900, 230}), 42);
    ui.frameLoading->setActive(false);
}

}  // namespace scenes::menu
