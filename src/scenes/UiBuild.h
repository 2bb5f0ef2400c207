#pragma once
// The helpers every window and panel builder lays out its UI objects with: rectangles, canvases,
// images, labels, buttons named after their operation, bars and windows that open and close.
#include <functional>
#include <string>

#include "engine/Animator.h"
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

// The least side, in canvas units, of the area where a touch reaches a button or trigger: 44
// CSS pixels on a 390x844 phone, 61 pixels at 540x960. A smaller picture keeps its look and takes
// touches over this much.
inline constexpr float kTouch = 122;

// The text colours of the game's windows: plain and dimmed (help texts, secondary lines).
inline constexpr engine::Color kText{0.96f, 0.94f, 0.88f, 1};
inline constexpr engine::Color kDim{0.8f, 0.8f, 0.85f, 1};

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

// An empty label whose text the game writes (a word looked up, a number).
engine::Label& caption(engine::World& w, const std::string& name, engine::Object* parent,
                       const Rect& r, int size, engine::Color color = kText,
                       engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A label whose texts carry "<size=180>": a large font drawn scaled down, so the tagged part
// comes out 1.8 times the `base` size of the rest.
engine::Label& sized(engine::World& w, const std::string& name, engine::Object* parent,
                     const Rect& r, float base, engine::Color color = kText,
                     engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A button named after the operation it calls.
engine::Button& action(engine::World& w, const std::string& name, engine::Object* parent,
                       const Rect& r, std::function<void()> f,
                       const std::string& sprite = "button");
// A bar: its back ("<name>_back") and the filled image `name` on top; neither takes touches.
engine::Image& bar(engine::World& w, const std::string& name, engine::Object* parent, const Rect& r,
                   const std::string& sprite);
// A window the game opens and closes through its animator's "OPEN" and "CLOSE"; built hidden.
engine::Object& window(engine::World& w, const std::string& name, engine::Object* parent,
                       engine::Vec2 size, engine::Animator*& anim,
                       engine::Vec2 position = {0, 100});

}  // namespace scenes
