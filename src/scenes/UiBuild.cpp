/*
 * Builds UI objects in layers: uiObject creates an object and applies a Rect, image and label add
 * one component to it, and the remaining helpers combine these into buttons, bars and windows.
 * Most return the component rather than the object, so callers can adjust it further and reach the
 * object through it. Siblings draw in order of creation, so the order of calls decides what lies
 * on top.
 */
#include "scenes/UiBuild.h"

namespace scenes {

engine::Object& uiObject(engine::World& w, const std::string& name, engine::Object* parent,
                         const Rect& r) {
    engine::Object& o = w.create(name, parent);
    o.rect.anchorMin = r.anchorMin;
    o.rect.anchorMax = r.anchorMax;
    o.rect.pivot = r.pivot;
    o.rect.sizeDelta = r.size;
    o.setLocalPosition({r.position.x, r.position.y, 0});
    return o;
}

engine::Object& canvas(engine::World& w, const std::string& name, int sortingOrder) {
    engine::Object& o = w.create(name);
    o.add<engine::Canvas>().sortingOrder = sortingOrder;
    return o;
}

engine::Image& image(engine::World& w, const std::string& name, engine::Object* parent,
                     const Rect& r, const std::string& sprite, engine::Color color) {
    auto& img = uiObject(w, name, parent, r).add<engine::Image>();
    img.sprite = sprite;
    img.color = color;
    return img;
}

engine::Label& label(engine::World& w, const std::string& name, engine::Object* parent,
                     const Rect& r, const std::string& text, int fontSize, engine::Color color,
                     engine::TextAnchor align) {
    auto& l = uiObject(w, name, parent, r).add<engine::Label>();
    l.text = text;
    l.fontSize = fontSize;
    l.color = color;
    l.alignment = align;
    return l;
}

// The image and the button sit on the same object, so a caller holding the button can fetch the
// image from its object to recolour it.
engine::Button& button(engine::World& w, const std::string& name, engine::Object* parent,
                       const Rect& r, const std::string& sprite, engine::Color color) {
    engine::Object& o = uiObject(w, name, parent, r);
    auto& img = o.add<engine::Image>();
    img.sprite = sprite;
    img.color = color;
    // Sets the touch area apart from the drawn size, so a small picture can still be hit without
    // looking larger.
    img.touchSize = {kTouch, kTouch};
    return o.add<engine::Button>();
}

}  // namespace scenes

namespace scenes {

engine::Label& caption(engine::World& w, const std::string& name, engine::Object* parent,
                       const Rect& r, int size, engine::Color color, engine::TextAnchor align) {
    return label(w, name, parent, r, "", size, color, align);
}

// The font is fixed at 100 and the scale brings it down to base, which must not be zero because
// the room is divided by it. With base 30 and r 300 by 60, k is 0.3 and the room 1000 by 200;
// scaled, it covers 300 by 60 again, and a part tagged 180 comes out at 54.
engine::Label& sized(engine::World& w, const std::string& name, engine::Object* parent,
                     const Rect& r, float base, engine::Color color, engine::TextAnchor align) {
    // Laid out before its scale, so the scaled-down label has `r` as its room: on a small
    // screen its text can be drawn at the least size where `r` holds it.
    const float k = base / 100;
    Rect room = r;
    room.size = {r.size.x / k, r.size.y / k};
    auto& l = caption(w, name, parent, room, 100, color, align);
    l.wrap = false;
    l.object().setLocalScale({k, k, 1});
    return l;
}

engine::Button& action(engine::World& w, const std::string& name, engine::Object* parent,
                       const Rect& r, std::function<void()> f, const std::string& sprite) {
    engine::Button& b = button(w, name, parent, r, sprite);
    b.addListener(std::move(f));
    return b;
}

engine::Image& bar(engine::World& w, const std::string& name, engine::Object* parent, const Rect& r,
                   const std::string& sprite) {
    // The back is created first so that the fill draws over it. Only the fill is returned.
    image(w, name + "_back", parent, r, "bar_back").raycastTarget = false;
    auto& img = image(w, name, parent, r, sprite);
    img.fillMethod = engine::FillMethod::Horizontal;
    img.raycastTarget = false;
    return img;
}

// The animator is handed back through the reference parameter, so a caller can pass a field of its
// holder and have it filled here.
engine::Object& window(engine::World& w, const std::string& name, engine::Object* parent,
                       engine::Vec2 size, engine::Animator*& anim, engine::Vec2 position) {
    engine::Object& o = image(w, name, parent, centred(position, size), "frame_window").object();
    anim = &o.add<engine::Animator>(std::vector<std::string>{"OPEN", "CLOSE"}, "");
    // Hidden last, once the animator is attached; children can still be added to the returned
    // object.
    o.setActive(false);
    return o;
}

}  // namespace scenes
