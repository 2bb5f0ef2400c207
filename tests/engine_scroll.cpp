// Scroll views [engine]: rows outside the viewport catch no touches and no click; the wheel and a
// drag move the content no further than its rows reach; a pointer-down trigger in the view fires on
// the release of a tap, never for a drag, and a button dragged from is not pressed; a view
// destroyed under a held touch is forgotten.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/Ui.h"
#include "engine/World.h"
#include "support/EngineTest.h"

using namespace engine;
using testing_support::kFrame;

namespace {

// A 400 x 400 viewport in the middle of a 1080 x 1920 screen (canvas units are pixels here),
// ten rows of 100 with the first at its top: four show, six more lie below.
struct ScrollWorld {
    testing_support::EngineWorld t;
    ScrollRect* view = nullptr;
    std::vector<int> fired = std::vector<int>(10, 0);
    int pressed = 0;
    ScrollWorld() {
        Object& canvas = t.world.create("Canvas");
        canvas.add<Canvas>();
        Object& v = t.world.create("view", &canvas);
        v.rect.sizeDelta = {400, 400};
        v.add<Image>();
        view = &v.add<ScrollRect>();
        view->wheelStep = 100;
        Object& content = t.world.create("content", &v);
        content.rect.sizeDelta = {400, 0};
        view->content = &content;
        for (int i = 0; i < 10; ++i) {
            Object& row = t.world.create("row" + std::to_string(i), &content);
            row.rect.sizeDelta = {380, 100};
            row.setLocalPosition({0, 150 - 100 * float(i), 0});
            row.add<Image>();
            row.add<PointerTrigger>().addPointerDown([this, i] { ++fired[size_t(i)]; });
        }
        Object& b = t.world.create("button", t.world.findAny("row1"));
        b.rect.sizeDelta = {60, 60};
        b.setLocalPosition({150, 0, 0});
        b.add<Image>();
        b.add<Button>().addListener([this] { ++pressed; });
    }
    void step(Input in) { t.world.step(in, kFrame); }
    void drag(Vec2 from, Vec2 to, int frames) {
        step({.pointerDown = true, .pointerHeld = true, .pointer = from});
        for (int k = 1; k <= frames; ++k)
            step({.pointerHeld = true, .pointer = from + (to - from) * (float(k) / float(frames))});
        step({.pointerUp = true, .pointer = to});
    }
    void tap(Vec2 p) {
        step({.pointerDown = true, .pointerHeld = true, .pointer = p});
        step({.pointerUp = true, .pointer = p});
    }
    std::string top(Vec2 p) const {
        auto hits = t.world.uiUnderPoint(p);
        return hits.empty() ? "" : hits.front()->name;
    }
};

}  // namespace

TEST(EngineScroll, RowsOutsideTheViewportCatchNothingAndTheWheelStopsAtTheEnds) {
    ScrollWorld s;
    float up, down;
    s.view->range(up, down);
    EXPECT_FLOAT_EQ(up, 600);
    EXPECT_FLOAT_EQ(down, 0);
    EXPECT_EQ(s.top({540, 810}), "row0");
    EXPECT_EQ(s.top({540, 1210}), "") << "row 4 lies below the viewport";
    EXPECT_EQ(s.t.world.click("row4"), "object row4 is scrolled out of view");
    EXPECT_EQ(s.t.world.click("row3"), "");

    struct Turn {
        float notches;
        float offset;
    };
    // Turned towards the player the wheel shows what is below; it stops at either end.
    for (auto [notches, offset] : {Turn{-1, 100}, Turn{-10, 600}, Turn{2, 400}, Turn{9, 0}}) {
        s.step({.pointer = {540, 960}, .wheel = notches});
        EXPECT_FLOAT_EQ(s.view->offset(), offset) << notches;
    }
    s.step({.pointer = {100, 100}, .wheel = -1});
    EXPECT_FLOAT_EQ(s.view->offset(), 0) << "the wheel away from the view moves nothing";
    s.step({.pointer = {540, 960}, .wheel = -1});
    EXPECT_EQ(s.top({540, 810}), "row1");
}

TEST(EngineScroll, ADragScrollsAndChoosesNothingATapChoosesOnRelease) {
    ScrollWorld s;
    // Dragging row 1 up by 300: the content follows, no row fires, the button is not pressed.
    s.drag({690, 910}, {690, 610}, 10);
    EXPECT_FLOAT_EQ(s.view->offset(), 300);
    EXPECT_EQ(s.fired, std::vector<int>(10, 0));
    EXPECT_EQ(s.pressed, 0);
    EXPECT_EQ(s.top({540, 810}), "row3");
    // Far past the end, it stops there.
    s.drag({540, 1100}, {540, 0}, 5);
    EXPECT_FLOAT_EQ(s.view->offset(), 600);

    // A tap: nothing on the way down, the row once on release.
    s.step({.pointerDown = true, .pointerHeld = true, .pointer = {540, 910}});
    EXPECT_EQ(s.fired[7], 0);
    s.step({.pointerHeld = true, .pointer = {545, 912}});  // a shake within the slop
    s.step({.pointerUp = true, .pointer = {545, 912}});
    EXPECT_EQ(s.fired[7], 1);
    // Down and up in one frame, as a quick touch arrives.
    s.step({.pointerDown = true, .pointerHeld = true, .pointerUp = true, .pointer = {540, 1010}});
    EXPECT_EQ(s.fired[8], 1);
    EXPECT_EQ(std::accumulate(s.fired.begin(), s.fired.end(), 0), 2);
    // Back to the start, the button on row 1 is pressed by a tap.
    s.drag({540, 800}, {540, 1900}, 5);
    EXPECT_FLOAT_EQ(s.view->offset(), 0);
    s.tap({690, 910});
    EXPECT_EQ(s.pressed, 1);
}

TEST(EngineScroll, AViewDestroyedUnderAHeldTouchIsForgotten) {
    ScrollWorld s;
    s.step({.pointerDown = true, .pointerHeld = true, .pointer = {540, 910}});
    s.t.world.destroy(s.view->object());
    s.step({.pointerHeld = true, .pointer = {540, 700}});
    s.step({.pointerHeld = true, .pointer = {540, 600}});
    s.step({.pointerUp = true, .pointer = {540, 600}});
    EXPECT_EQ(s.fired, std::vector<int>(10, 0));
}
