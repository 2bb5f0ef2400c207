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

engine::Button& button(engine::World& w, const std::string& name, engine::Object* parent,
                       const Rect& r, const std::string& sprite, engine::Color color) {
    engine::Object& o = uiObject(w, name, parent, r);
    auto& img = o.add<engine::Image>();
    img.sprite = sprite;
    img.color = color;
    return o.add<engine::Button>();
}

}  // namespace scenes
