#pragma once
// Small helpers the scene builders use to lay out UI objects.
#include <string>

#include "engine/Ui.h"
#include "engine/World.h"

namespace scenes {

struct Rect {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{100, 100};
    engine::Vec2 pivot{0.5f, 0.5f};
};

// A rectangle of `size` centred `position` away from the parent's centre.
inline Rect centred(engine::Vec2 position, engine::Vec2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}
// A rectangle that fills the parent, less `inset` canvas units on each side.
inline Rect fill(float inset = 0) {
    return {{0, 0}, {1, 1}, {0, 0}, {-2 * inset, -2 * inset}};
}

engine::Object& uiObject(engine::World& w, const std::string& name, engine::Object* parent,
                         const Rect& r);
engine::Object& canvas(engine::World& w, const std::string& name, int sortingOrder);
engine::Image& image(engine::World& w, const std::string& name, engine::Object* parent,
                     const Rect& r, const std::string& sprite = {},
                     engine::Color color = engine::kWhite);
engine::Label& label(engine::World& w, const std::string& name, engine::Object* parent,
                     const Rect& r, const std::string& text, int fontSize,
                     engine::Color color = engine::kWhite,
                     engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
engine::Button& button(engine::World& w, const std::string& name, engine::Object* parent,
                       const Rect& r, const std::string& sprite,
                       engine::Color color = engine::kWhite);

}  // namespace scenes
