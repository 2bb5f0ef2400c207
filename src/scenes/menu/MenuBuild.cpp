#include "scenes/menu/MenuBuild.h"

#include <algorithm>

#include "menu/DisabledMark.h"

namespace scenes::menu {

using engine::Object;

engine::Label& MenuBuild::text(const std::string& name, Object* parent, const Rect& r, int size,
                               engine::Color color, engine::TextAnchor a) {
    return label(w, name, parent, r, "", size, color, a);
}

engine::Label& MenuBuild::caption(const std::string& name, Object* parent, const Rect& r,
                                  const std::string& key, int size, engine::Color color) {
    auto& l = text(name, parent, r, size, color);
    // Stores the label's address, so the label must live as long as the caption list is in use.
    words.captions.push_back({&l, key});
    return l;
}

// Draws at size 100 and scales the object down, which allows fractional sizes. With base 25, k is
// 0.25: a 200 by 50 box becomes 800 by 200 and shrinks back to 200 by 50, while the text appears
// at 25. base must not be zero.
engine::Label& MenuBuild::sized(const std::string& name, Object* parent, Rect r, float base,
                                engine::Color color, engine::TextAnchor a) {
    float k = base / 100;
    r.size = {r.size.x / k, r.size.y / k};
    auto& l = text(name, parent, r, 100, color, a);
    l.object().setLocalScale({k, k, 1});
    return l;
}

engine::Button& MenuBuild::action(const std::string& name, Object* parent, const Rect& r,
                                  std::function<void()> f, const std::string& sprite) {
    engine::Button& btn = button(w, name, parent, r, sprite);
    btn.addListener(std::move(f));
    return btn;
}

// The root is the dimming layer that carries the plain name, and the panel is its child, so
// activating or hiding the root affects both. Passing a null anim gives a window without an
// animator; extra states follow OPEN and CLOSE.
Window MenuBuild::window(const std::string& name, Object* parent, engine::Vec2 size,
                         engine::Vec2 position, engine::Animator** anim,
                         std::vector<std::string> extra) {
    Window win;
    auto& dim = image(w, name, parent, fill(), "", {0.02f, 0.02f, 0.05f, 0.6f});
    win.root = &dim.object();
    if (anim) {
        std::vector<std::string> states{"OPEN", "CLOSE"};
        states.insert(states.end(), extra.begin(), extra.end());
        *anim = &win.root->add<engine::Animator>(states, "");
    }
    win.panel =
        &image(w, name + "_panel", win.root, centred(position, size), "frame_window", kPanel)
             .object();
    win.root->setActive(false);
    return win;
}

// Set interactable before calling this, as the lock's first visibility is taken from it here. The
// button and the lock are then handed to DisabledMark.
void MenuBuild::markWhenDisabled(engine::Button& btn) {
    Object& o = btn.object();
    // Uses the shorter side: a 206 by 150 button gets a lock of 150 x 0.42 = 63. sizeDelta is the
    // real size only when the anchors meet in a point, so a stretched button does not suit this.
    float side = std::min(o.rect.sizeDelta.x, o.rect.sizeDelta.y) * 0.42f;
    auto& mark = image(w, o.name + "_lock", &o,
                       {{1, 1}, {1, 1}, {-side * 0.45f, -side * 0.45f}, {side, side}}, "lock");
    mark.raycastTarget = false;
    mark.enabled = !btn.interactable;
    auto& d = o.add<DisabledMark>();
    d.button = &btn;
    d.mark = &mark;
}

engine::Button& MenuBuild::closeButton(const std::string& name, Object* panel,
                                       std::function<void()> f) {
    // Also needs a panel with point anchors. For 900 by 760 the centre is (390, 320), and the
    // 96-unit button ends at 438, 12 units inside the panel's edge at 450.
    engine::Vec2 size{panel->rect.sizeDelta.x, panel->rect.sizeDelta.y};
    auto& btn = action(name, panel, centred({size.x / 2 - 60, size.y / 2 - 60}, {96, 96}),
                       std::move(f), "button_red");
    text(name + "_x", &btn.object(), fill(), 56).text = "X";
    return btn;
}

}  // namespace scenes::menu
