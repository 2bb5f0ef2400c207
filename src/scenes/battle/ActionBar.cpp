// The action tabs (Move, Cast, Item, Pass) with the selector under the chosen one, and the
// three action frames above them, of which one shows at a time; the move frame's own contents.
#include <functional>

#include <fmt/format.h>

#include "battle/SelectorFollow.h"
#include "engine/Animator.h"
#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

using engine::Object;

namespace {

// Centres of four columns, each 270 wide, across the 1080 units of the bar: the first runs from
// -540 to -270.
const float kTabX[4] = {-405, -135, 135, 405};

}  // namespace

void buildActionBar(Hud& h) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    RUK_Battle* b = &h.battle;
    const float tabY = -230;
    // tabY is measured from the middle of a canvas 1920 high; adding 960 turns it into 730 from
    // the bottom anchor. The bar therefore spans 670 to 790, clear of the action frames, which
    // span 265 to 665.
    Rect tabBar{{0.5f, 0}, {0.5f, 0}, {0, tabY + 960}, {1080, 120}};
    Object& tabs =
        image(w, "actionBar", &h.canvas, tabBar, "panel", {0.13f, 0.12f, 0.18f, 0.95f}).object();
    // Created before the tabs so that it draws beneath them. At 262 by 112 it extends about 10
    // units past each side of a 240 by 92 tab, which leaves a visible rim.
    auto& sel = image(w, "imageAnimatorSelectorMotion", &tabs, centred({kTabX[0], 0}, {262, 112}),
                      "button_green");
    sel.raycastTarget = false;
    ui.imageAnimatorSelectorMotion = &sel.object().add<engine::Animator>(
        std::vector<std::string>{"MOVE", "CAST", "ITEM", "OUT"}, "OUT");
    auto& follow = sel.object().add<SelectorFollow>();
    follow.anim = ui.imageAnimatorSelectorMotion;
    follow.image = &sel;
    // Three positions for the first three tabs; Pass has none.
    follow.xs = {kTabX[0], kTabX[1], kTabX[2]};
    struct Tab {
        const char* op;
        const char* caption;
        engine::Label** field;
        std::function<void()> f;
    };
    // Each row holds the address of a holder field, so the loop can store the new caption there.
    // The lambdas copy the battle pointer and do not depend on the Hud after building.
    Tab list[4] = {{"setMove", "textActionMove", &ui.textActionMove, [b] { b->setMove(); }},
                   {"setCast", "textActionAttack", &ui.textActionAttack, [b] { b->setCast(); }},
                   {"setItem", "textActionUse", &ui.textActionUse, [b] { b->setItem(); }},
                   {"PASS", "textActionPass", &ui.textActionPass, [b] { b->PASS(); }}};
    for (int i = 0; i < 4; ++i) {
        auto& tab = action(w, list[i].op, &tabs, centred({kTabX[i], 0}, {240, 92}), list[i].f,
                           i == 3 ? "button_red" : "button");
        // Slightly transparent, so the selector underneath tints the chosen tab.
        tab.object().get<engine::Image>()->color = {1, 1, 1, 0.85f};
        *list[i].field = &caption(w, list[i].caption, &tab.object(), fill(), 38);
    }
}

// All three frames share one rectangle and start hidden, so showing one means hiding the others.
void buildActionFrames(Hud& h) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    // Tall enough for three rows of item slots a thumb can tell apart.
    Rect frameRect{{0.5f, 0}, {0.5f, 0}, {0, 465}, {1080, 400}};
    for (int i = 0; i < 3; ++i) {
        auto& f = image(w, fmt::format("framesBattle_{}", i), &h.canvas, frameRect, "panel",
                        {0.1f, 0.1f, 0.15f, 0.93f});
        ui.framesBattle.push_back(&f.object());
        f.object().setActive(false);
    }
    // Frame 0 is the move frame, so the loop above has to run first. Its text spans -490 to 150
    // across and the button 165 to 495, so they do not overlap.
    Object& moveFrame = *ui.framesBattle[0];
    ui.textMoveInfo = &caption(w, "textMoveInfo", &moveFrame, centred({-170, 0}, {640, 260}), 34,
                               kDim, engine::TextAnchor::MiddleLeft);
    auto& walk = action(
        w, "MOVE", &moveFrame, centred({330, 0}, {330, 130}), [b = &h.battle] { b->MOVE(); },
        "button_green");
    ui.buttonWalk = &walk;
    ui.textMoveButton = &caption(w, "textMoveButton", &walk.object(), fill(), 44);
}

}  // namespace scenes::battle
