// The menu's questions (MenuQuestion) over every window but the notices: a picture, the
// question, yes and no, with yes well above the buttons that ask, and the greeting of a hero
// just recruited (RecruitFlourish), which takes no touch. The hero sheet's buy button and the
// inventory's discard button ask through them; the shop's purchase confirmation moves its yes
// from under the finger that opened it.
#include "menu/MenuQuestion.h"
#include "scenes/menu/MenuBuild.h"

namespace scenes::menu {

using engine::Object;

namespace {

constexpr int kQuestionCanvasOrder = 40;  // over the menu's windows, under the notices

// The button's presses go to `f` instead of the operation it was built with.
void askFirst(engine::World& w, const std::string& name, std::function<void()> f) {
    Object* o = w.findAny(name);
    engine::Button* btn = o ? o->get<engine::Button>() : nullptr;
    if (!btn) throw std::logic_error("MENU scene: no button " + name + " to ask before");
    btn->onClick = {std::move(f)};
}

}  // namespace

void buildQuestionWindow(MenuBuild& b) {
    engine::World& w = b.w;
    Object& root = canvas(w, "canvasQuestion", kQuestionCanvasOrder);
    auto& q = root.add<MenuQuestion>();
    q.menu = &b.menu;

    // The greeting, under the question in drawing order.
    auto& f = root.add<RecruitFlourish>();
    q.flourish = &f;
    auto& plate = image(w, "recruitFlourish", &root, centred({0, 330}, {940, 480}), "panel",
                        {0.05f, 0.04f, 0.08f, 0.97f});
    plate.raycastTarget = false;
    f.root = &plate.object();
    auto& shine =
        image(w, "recruitFlourish_shine", f.root, centred({0, 70}, {300, 300}), "frame_legendary");
    shine.raycastTarget = false;
    f.icon = &image(w, "recruitFlourish_icon", f.root, centred({0, 70}, {250, 250}));
    f.icon->raycastTarget = false;
    f.icon->preserveAspect = true;
    f.title = &b.text("recruitFlourish_title", f.root, centred({0, -140}, {900, 80}), 52,
                      {1, 0.85f, 0.35f, 1});
    f.title->bold = true;
    f.hint = &b.text("recruitFlourish_hint", f.root, centred({0, -205}, {900, 56}), 34);
    f.root->setActive(false);

    Window win = b.window("questionWindow", &root, {940, 640}, {0, 330}, &q.anim);
    q.root = win.root;
    w.back.join(*win.root, [&q] { q.no(); });
    q.picture = &image(w, "questionPicture", win.panel, centred({-320, 90}, {200, 200}));
    q.picture->preserveAspect = true;
    q.picture->raycastTarget = false;
    q.text = &b.text("questionText", win.panel, centred({110, 90}, {620, 330}), 40);
    auto& yes = b.action(
        "questionYes", win.panel, centred({-220, -200}, {380, 130}), [&q] { q.yes(); },
        "button_green");
    q.yesButton = yes.object().get<engine::Image>();
    q.yesText = &b.text("questionYes_text", &yes.object(), fill(8), 44);
    auto& no =
        b.action("questionNo", win.panel, centred({220, -200}, {380, 130}), [&q] { q.no(); });
    q.noText = &b.text("questionNo_text", &no.object(), fill(8), 44);

    // The shop's confirmation opens over the row touched, which may lie under its yes.
    Object* confirm = w.findAny("frameShopAuxiliar");
    Object* confirmPanel = w.findAny("frameShopAuxiliar_panel");
    Object* confirmYes = w.findAny("shopAuxiliarYesBuy");
    if (!confirm || !confirmPanel || !confirmYes)
        throw std::logic_error("MENU scene: no shop confirmation to keep its yes away");
    auto& away = confirm->add<KeepYesAway>();
    away.panel = confirmPanel;
    away.yes = confirmYes;

    askFirst(w, "buyChar", [&q] { q.askRecruit(); });
    askFirst(w, "removeItemFromInventory", [&q] { q.askDiscard(); });
}

}  // namespace scenes::menu
