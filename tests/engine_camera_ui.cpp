// Camera, picking and the UI model:
// - the point a camera looks at projects to the screen centre; screen directions match the
//   world's (x right, y up); the edges of the view land on the screen edges
// - a ray through a projected point passes through the world point (perspective and
//   orthographic), so a tapped tile is the tile drawn there
// - ray casts: the nearest box of an active object, in its object's placement
// - rectangles under a canvas (anchors, pivot, size, position, parent scale) to screen pixels;
//   the canvas scale with match; placing an element at a pixel
// - UI under a point: topmost first (sorting order, then sibling order); hidden objects,
//   disabled canvases and labels excluded
// - taps on buttons (down, then up over the same button), pointer-down triggers, World::click,
//   which a window's shade or another element over the button's middle refuses, as it blocks a tap
// - rich text runs; colour cross-fade on real time; typing into an input field
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "support/EngineTest.h"

using namespace engine;
using testing_support::EngineWorld;
using testing_support::kFrame;

namespace {

Camera& makeCamera(World& w, Vec3 position, Vec3 lookAt, bool orthographic) {
    Object& o = w.create("Main Camera");
    o.setPosition(position);
    if (lookAt != position) o.setRotation(lookRotation(lookAt - position));
    auto& cam = o.add<Camera>();
    cam.orthographic = orthographic;
    return cam;
}

float distanceToRay(const Ray& r, Vec3 p) {
    return glm::length(glm::cross(p - r.origin, r.direction));
}

}  // namespace

TEST(EngineCamera, ProjectionMatchesTheWorldAndTheScreen) {
    EngineWorld t;
    Camera& cam = makeCamera(t.world, {0, 0, 0}, {0, 0, 0}, false);
    Vec3 centre = cam.worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 540, 1e-3);
    EXPECT_NEAR(centre.y, 960, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    EXPECT_GT(cam.worldToScreenPoint({1, 0, 10}).x, 540);  // world right is screen right
    EXPECT_LT(cam.worldToScreenPoint({0, 1, 10}).y, 960);  // world up is screen up
    // Half the vertical field of view reaches the top edge.
    float top = 10 * std::tan(glm::radians(cam.fieldOfView / 2));
    EXPECT_NEAR(cam.worldToScreenPoint({0, top, 10}).y, 0, 1e-2);
    EXPECT_NEAR(cam.worldToScreenPoint({top * 1080 / 1920, 0, 10}).x, 1080, 1e-2);

    cam.orthographic = true;
    cam.orthographicSize = 5;
    EXPECT_NEAR(cam.worldToScreenPoint({0, 5, 3}).y, 0, 1e-2);
    EXPECT_NEAR(cam.worldToScreenPoint({0, -5, 30}).y, 1920, 1e-2);
    EXPECT_NEAR(cam.worldToScreenPoint({5.0f * 1080 / 1920, 0, 3}).x, 1080, 1e-2);
    // Every orthographic ray runs along the camera's forward.
    Ray r = cam.screenPointToRay({10, 1900});
    EXPECT_NEAR(glm::dot(r.direction, Vec3(0, 0, 1)), 1.0f, 1e-5f);
}

TEST(EngineCamera, RaysThroughProjectedPointsPassThroughThem) {
    struct Case {
        const char* name;
        Vec3 position;
        bool orthographic;
        int screenW, screenH;
    } cases[] = {
        {"battle view, perspective", {2, 9, -6}, false, 1080, 1920},
        {"battle view, orthographic", {2, 9, -6}, true, 1080, 1920},
        {"wide window", {-3, 4, -8}, false, 1920, 1080},
    };
    const Vec3 target{2, 0, 2};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWorld t;
        t.world.screenWidth = c.screenW;
        t.world.screenHeight = c.screenH;
        Camera& cam = makeCamera(t.world, c.position, target, c.orthographic);
        Vec3 centre = cam.worldToScreenPoint(target);
        EXPECT_NEAR(centre.x, c.screenW / 2.0f, 1e-2);
        EXPECT_NEAR(centre.y, c.screenH / 2.0f, 1e-2);
        EXPECT_NEAR(centre.z, distance(c.position, target), 1e-3);
        for (Vec3 p : {Vec3(0, 0, 0), Vec3(4, 0, 5), Vec3(-1, 2, 3), Vec3(6, -1, 0)}) {
            Vec3 s = cam.worldToScreenPoint(p);
            Ray r = cam.screenPointToRay({s.x, s.y});
            EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
            EXPECT_LT(distanceToRay(r, p), 1e-3f);
            EXPECT_GT(glm::dot(p - r.origin, r.direction), 0.0f);
        }
    }
}

TEST(EngineCamera, TappingWhereATileIsDrawnPicksThatTile) {
    EngineWorld t;
    Camera& cam = makeCamera(t.world, {2.5f, 8, -5}, {2.5f, 0, 2.5f}, false);
    for (int col = 0; col < 6; ++col)
        for (int row = 0; row < 6; ++row) {
            Object& tile = t.world.create("Tile_" + std::to_string(col) + std::to_string(row));
            tile.setPosition({float(col), 0, float(row)});
            tile.setEulerAngles({90, 0, 0});
            auto& box = tile.add<BoxCollider>();
            box.size = {0.98f, 0.98f, 0.05f};  // flat in the tile's own x-y plane
        }
    for (int col = 0; col < 6; ++col)
        for (int row = 0; row < 6; ++row)
            for (Vec2 off : {Vec2(0, 0), Vec2(0.4f, 0.4f), Vec2(-0.4f, 0.3f)}) {
                Vec3 p(float(col) + off.x, 0, float(row) + off.y);
                Vec3 s = cam.worldToScreenPoint(p);
                auto hit = raycast(t.world, cam.screenPointToRay({s.x, s.y}));
                ASSERT_TRUE(hit.has_value());
                EXPECT_EQ(hit->object->name, "Tile_" + std::to_string(col) + std::to_string(row));
                EXPECT_LT(distance(hit->point, p), 0.06f);
            }
}

TEST(EngineCamera, RaycastFindsTheNearestActiveBox) {
    EngineWorld t;
    auto box = [&](const char* name, Vec3 at, float scale) -> Object& {
        Object& o = t.world.create(name);
        o.setPosition(at);
        o.setLocalScale({scale, scale, scale});
        o.add<BoxCollider>();
        return o;
    };
    Object& far = box("far", {0, 0, 10}, 2);
    Object& near = box("near", {0, 0, 5}, 1);
    box("aside", {3, 0, 2}, 1);
    Ray ray{{0, 0, 0}, {0, 0, 1}};

    auto hit = raycast(t.world, ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &near);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);

    near.setActive(false);
    hit = raycast(t.world, ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &far);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);  // the box scaled by 2 reaches one unit nearer
    EXPECT_FALSE(raycast(t.world, ray, 8.0f));

    far.get<BoxCollider>()->enabled = false;
    EXPECT_FALSE(raycast(t.world, ray));
    // Boxes behind the ray's origin are not hit; from inside a box the distance is 0.
    EXPECT_FALSE(raycast(t.world, Ray{{3, 0, 5}, {0, 0, 1}}));
    hit = raycast(t.world, Ray{{3, 0, 2}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 0.0f, 1e-5f);
}

namespace {

struct Ui {
    EngineWorld t;
    Object* canvas;
    Ui() { canvas = &makeCanvas("Canvas", 0); }
    Object& makeCanvas(const char* name, int order) {
        Object& o = t.world.create(name);
        o.add<Canvas>().sortingOrder = order;
        return o;
    }
    Object& element(const char* name, Object* parent, Vec2 size, Vec2 pos = {0, 0}) {
        Object& o = t.world.create(name, parent ? parent : canvas);
        o.rect.sizeDelta = size;
        o.setLocalPosition({pos.x, pos.y, 0});
        return o;
    }
    Object& button(const char* name, int& clicks, Vec2 size = {200, 100}) {
        Object& o = element(name, nullptr, size);
        o.add<Image>();
        o.add<Button>().addListener([&clicks] { ++clicks; });
        return o;
    }
    void step(Input in) { t.world.step(in, kFrame); }
    void down(Vec2 p) { step({.pointerDown = true, .pointerHeld = true, .pointer = p}); }
    void held(Vec2 p) { step({.pointerHeld = true, .pointer = p}); }
    void up(Vec2 p) { step({.pointerUp = true, .pointer = p}); }
    std::vector<std::string> under(Vec2 p) const {
        std::vector<std::string> names;
        for (auto* o : t.world.uiUnderPoint(p)) names.push_back(o->name);
        return names;
    }
};

void expectRect(const ScreenRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.w, w, 1e-3f);
    EXPECT_NEAR(r.h, h, 1e-3f);
}

}  // namespace

TEST(EngineUi, RectanglesMapToScreenPixels) {
    struct Case {
        const char* name;
        RectData rect;
        Vec2 position;
        ScreenRect expected;
    } cases[] = {
        {"centred",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}},
         {0, 0},
         {440, 910, 200, 100}},
        {"moved up and right",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}},
         {100, 50},
         {540, 860, 200, 100}},
        {"top left corner", {{0, 1}, {0, 1}, {0, 1}, {100, 50}}, {10, -20}, {10, 20, 100, 50}},
        {"bottom right corner",
         {{1, 0}, {1, 0}, {1, 0}, {100, 100}},
         {0, 0},
         {980, 1820, 100, 100}},
        {"stretched with a margin",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}},
         {0, 0},
         {10, 20, 1060, 1880}},
        {"bar along the top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 120}}, {0, 0}, {0, 0, 1080, 120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        Object& o = ui.element("e", nullptr, c.rect.sizeDelta, c.position);
        o.rect = c.rect;
        ScreenRect r = o.screenRect();
        expectRect(r, c.expected.x, c.expected.y, c.expected.w, c.expected.h);
    }

    Ui ui;
    // A child anchored at its parent's bottom left corner.
    Object& panel = ui.element("panel", nullptr, {400, 400}, {100, 100});
    expectRect(panel.screenRect(), 440, 660, 400, 400);
    Object& corner = ui.element("corner", &panel, {50, 50});
    corner.rect.anchorMin = corner.rect.anchorMax = corner.rect.pivot = {0, 0};
    expectRect(corner.screenRect(), 440, 1010, 50, 50);
    // A parent's scale scales its children about its pivot.
    Object& big = ui.element("big", nullptr, {100, 100});
    big.setLocalScale({2, 2, 1});
    expectRect(big.screenRect(), 440, 860, 200, 200);
    Object& inner = ui.element("inner", &big, {50, 50}, {10, 0});
    expectRect(inner.screenRect(), 510, 910, 100, 100);
    // Not under a canvas: no rectangle.
    expectRect(ui.t.world.create("loose").screenRect(), 0, 0, 0, 0);
}

// Any screen shape shows the whole 1080x1920 reference: a taller phone gets more height, a
// landscape window a column of the reference's shape in its middle, as tall as the window.
TEST(EngineUi, CanvasKeepsTheWholeReferenceOnAnyScreen) {
    struct Case {
        int w, h;
        ScreenRect area;
        float scale;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}, 0.5f},       {390, 844, {0, 0, 390, 844}, 390.0f / 1080},
        {360, 640, {0, 0, 360, 640}, 1.0f / 3},   {1920, 1080, {656, 0, 608, 1080}, 0.5625f},
        {2560, 1440, {875, 0, 810, 1440}, 0.75f}, {1080, 1080, {236, 0, 608, 1080}, 0.5625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Ui ui;
        ui.t.world.screenWidth = c.w;
        ui.t.world.screenHeight = c.h;
        expectRect(ui.t.world.layoutArea(), c.area.x, c.area.y, c.area.w, c.area.h);
        EXPECT_NEAR(ui.canvas->get<Canvas>()->scale(), c.scale, 1e-5f);
        // The reference rectangle, centred, lies wholly inside the area.
        ScreenRect r = ui.element("reference", nullptr, {1080, 1920}).screenRect();
        EXPECT_GE(r.x, c.area.x - 0.01f);
        EXPECT_GE(r.y, -0.01f);
        EXPECT_LE(r.x + r.w, c.area.x + c.area.w + 0.01f);
        EXPECT_LE(r.y + r.h, float(c.h) + 0.01f);
        EXPECT_NEAR(r.x + r.w / 2, c.area.x + c.area.w / 2, 0.01f);
        // An element stretched over the canvas is laid out in the area, but covers the sides
        // too (a window's shade); a smaller one does not.
        Object& all = ui.element("all", nullptr, {0, 0});
        all.rect.anchorMin = {0, 0};
        all.rect.anchorMax = {1, 1};
        all.add<Image>();
        ui.element("small", nullptr, {1000, 1800}).add<Image>();
        expectRect(all.screenRect(), c.area.x, c.area.y, c.area.w, c.area.h);
        expectRect(ui.t.world.coverage(all.screenRect()), 0, 0, float(c.w), float(c.h));
        const ScreenRect small = ui.canvas->findChild("small")->screenRect();
        expectRect(ui.t.world.coverage(small), small.x, small.y, small.w, small.h);
        EXPECT_EQ(ui.under({c.area.x + c.area.w / 2, c.area.h / 2}),
                  (std::vector<std::string>{"small", "all"}));
        EXPECT_EQ(ui.under({1, 1}), std::vector<std::string>{"all"});
    }
}

// A small picture takes touches over its touch size about its centre; where two such areas
// meet, the one drawn on top takes the touch.
TEST(EngineUi, ATouchSizeGrowsWhereASmallPictureTakesTouches) {
    Ui ui;
    ui.t.world.screenWidth = 540;
    ui.t.world.screenHeight = 960;
    int a = 0, b = 0;
    Object& small = ui.button("small", a, {60, 60});
    small.get<Image>()->touchSize = {122, 122};
    Object& next = ui.button("next", b, {60, 60});
    next.setLocalPosition({110, 0, 0});
    next.get<Image>()->touchSize = {122, 122};
    // 540x960: half a pixel a unit; the small one's picture is 30 px, its touch area 61 px.
    expectRect(small.screenRect(), 255, 465, 30, 30);
    expectRect(ui.t.world.touchArea(small), 239.5, 449.5, 61, 61);
    struct Case {
        Vec2 at;
        std::vector<std::string> under;
    } cases[] = {
        {{270, 480}, {"small"}},
        {{242, 452}, {"small"}},          // beyond the picture, inside the touch area
        {{238, 480}, {}},                 // beyond both
        {{299, 480}, {"next", "small"}},  // where the areas meet, the later one is on top
        {{326, 480}, {"next"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ui.under(c.at), c.under) << c.at.x << ", " << c.at.y;
    ui.down({242, 452});
    ui.up({242, 452});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST(EngineUi, CanvasScaleFollowsMatch) {
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {1080, 1920, 0.5f, 1},
        {540, 960, 0, 0.5f},
        {540, 960, 1, 0.5f},
        {1080, 1080, 0, 1},
        {1080, 1080, 1, 0.5625f},
        {1080, 1080, 0.5f, 0.75f},
        {2160, 1920, 0.5f, 1.4142136f},
    };
    for (const auto& c : cases) {
        Canvas cv;
        cv.expand = false;
        cv.match = c.match;
        EXPECT_NEAR(cv.scaleFactor(c.w, c.h), c.scale, 1e-5f)
            << c.w << "x" << c.h << " " << c.match;
    }

    Ui ui;
    ui.t.world.screenWidth = 540;
    ui.t.world.screenHeight = 960;
    Object& e = ui.element("e", nullptr, {200, 100});
    expectRect(e.screenRect(), 220, 455, 100, 50);
    Object& top = ui.element("top", nullptr, {100, 100});
    top.rect.anchorMin = top.rect.anchorMax = {0.5f, 1};
    top.rect.pivot = {0.5f, 1};
    expectRect(top.screenRect(), 245, 0, 50, 50);

    // Placing an element's pivot at a pixel, and reading it back.
    e.setScreenPosition({300, 400});
    EXPECT_NEAR(e.screenPosition().x, 300, 1e-3f);
    EXPECT_NEAR(e.screenPosition().y, 400, 1e-3f);
    expectRect(e.screenRect(), 250, 375, 100, 50);
}

TEST(EngineUi, ElementsUnderAPointTopmostFirst) {
    Ui ui;
    int clicks = 0;
    Object& background = ui.element("background", nullptr, {0, 0});
    background.rect.anchorMin = {0, 0};
    background.rect.anchorMax = {1, 1};
    background.add<Image>();
    Object& button = ui.button("button", clicks);
    ui.element("caption", &button, {200, 100}).add<Label>().text = "Fight";
    Object& ghost = ui.element("ghost", nullptr, {200, 100});
    ghost.add<Image>().raycastTarget = false;
    const Vec2 centre{540, 960};
    EXPECT_EQ(ui.under(centre), (std::vector<std::string>{"button", "background"}));
    EXPECT_EQ(ui.under({5, 5}), std::vector<std::string>{"background"});

    // A later canvas with a higher sorting order draws over, whatever the creation order.
    Object& low = ui.makeCanvas("low", -1);
    ui.element("under", &low, {200, 100}).add<Image>();
    Object& high = ui.makeCanvas("high", 3);
    ui.element("popup", &high, {300, 300}).add<Image>();
    EXPECT_EQ(ui.under(centre),
              (std::vector<std::string>{"popup", "button", "background", "under"}));

    high.get<Canvas>()->enabled = false;
    button.setActive(false);
    low.setActive(false);
    EXPECT_EQ(ui.under(centre), std::vector<std::string>{"background"});

    // A label that catches rays counts.
    button.setActive(true);
    button.findChild("caption")->get<Label>()->raycastTarget = true;
    EXPECT_EQ(ui.under(centre), (std::vector<std::string>{"caption", "button", "background"}));

    // The last sibling draws on top.
    background.setAsLastSibling();
    EXPECT_EQ(ui.under(centre), (std::vector<std::string>{"background", "caption", "button"}));
}

TEST(EngineUi, ATapOnAButtonClicksItOnce) {
    const Vec2 on{540, 960}, off{100, 100};
    struct Case {
        const char* name;
        std::vector<std::pair<char, Vec2>> pointer;  // d(own), h(eld), u(p), b(oth in one frame)
        bool interactable;
        bool disableWhileHeld;
        int clicks;
    } cases[] = {
        {"tap", {{'d', on}, {'u', on}}, true, false, 1},
        {"down and up in one frame", {{'b', on}}, true, false, 1},
        {"held, then released", {{'d', on}, {'h', on}, {'h', on}, {'u', on}}, true, false, 1},
        {"released elsewhere", {{'d', on}, {'h', off}, {'u', off}}, true, false, 0},
        {"pressed elsewhere", {{'d', off}, {'u', on}}, true, false, 0},
        {"not interactable", {{'d', on}, {'u', on}}, false, false, 0},
        {"made not interactable while held", {{'d', on}, {'h', on}, {'u', on}}, true, true, 0},
        {"two taps", {{'d', on}, {'u', on}, {'d', on}, {'u', on}}, true, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        int clicks = 0;
        Object& b = ui.button("fight", clicks);
        // The caption over the button does not catch the tap.
        ui.element("caption", &b, {200, 100}).add<Label>();
        b.get<Button>()->interactable = c.interactable;
        for (auto [kind, p] : c.pointer) {
            if (kind == 'd') ui.down(p);
            if (kind == 'h') {
                if (c.disableWhileHeld) b.get<Button>()->interactable = false;
                ui.held(p);
            }
            if (kind == 'u') ui.up(p);
            if (kind == 'b') ui.step({.pointerDown = true, .pointerUp = true, .pointer = p});
        }
        ui.t.frames(2);
        EXPECT_EQ(clicks, c.clicks);
    }
}

namespace {

// Notes the frame step in which things happen.
struct FrameNote : Component {
    std::vector<std::string>* log;
    explicit FrameNote(std::vector<std::string>& l) : log(&l) {}
    void frame() override { log->push_back("frame " + std::to_string(world().time.frameCount)); }
};

}  // namespace

TEST(EngineUi, PointerDownTriggersFireOnDown) {
    Ui ui;
    std::vector<std::string> log;
    Object& portrait = ui.element("menuTriggerChar_0", nullptr, {200, 200});
    portrait.add<Image>();
    portrait.add<FrameNote>(log);
    ui.t.frames(1);
    // Added at run time; it fires in step 1, before the frame handlers.
    portrait.add<PointerTrigger>().addPointerDown([&] { log.push_back("down"); });
    ui.down({540, 960});
    ui.held({540, 960});
    ui.up({540, 960});
    ui.down({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"frame 1", "down", "frame 2", "frame 3", "frame 4",
                                             "frame 5"}));
}

TEST(EngineUi, ClickPressesAtTheNextFrameOrSaysWhyNot) {
    Ui ui;
    int clicks = 0, fired = 0;
    ui.button("fight", clicks);
    Object& locked = ui.button("locked", clicks);
    locked.get<Button>()->interactable = false;
    locked.setLocalPosition({0, 200, 0});
    ui.button("hidden", clicks).setActive(false);
    Object& off = ui.makeCanvas("off", 1);
    Object& inOff = ui.element("inOff", &off, {100, 100});
    inOff.add<Image>();
    inOff.add<Button>();
    off.get<Canvas>()->enabled = false;
    ui.element("picture", nullptr, {10, 10}, {0, 400}).add<Image>();
    Object& trigger = ui.element("SPELL_1", nullptr, {10, 10}, {0, -400});
    trigger.add<Image>();
    trigger.add<PointerTrigger>().addPointerDown([&fired] { ++fired; });
    // A button under a window's shade, one whose middle another button covers, and one that
    // draws nothing a touch could catch.
    Object& pause = ui.makeCanvas("pause", 2);
    ui.button("PASS", clicks).setLocalPosition({0, 600, 0});
    ui.element("modalShade", &pause, {1080, 300}, {0, 600}).add<Image>();
    ui.button("under", clicks).setLocalPosition({0, -600, 0});
    ui.button("over", clicks, {20, 20}).setLocalPosition({0, -600, 0});
    ui.element("bare", nullptr, {100, 100}, {300, 0}).add<Button>();

    struct Case {
        const char* name;
        const char* error;
    } cases[] = {
        {"missing", "no active object is named missing"},
        {"hidden", "object hidden is hidden"},
        {"inOff", "object inOff is hidden"},
        {"locked", "button locked is not interactable"},
        {"picture", "object picture has no button or pointer trigger"},
        {"PASS", "object PASS is covered by modalShade"},
        {"under", "object under is covered by over"},
        {"bare", "object bare catches no touch at its middle"},
    };
    for (const auto& c : cases) EXPECT_EQ(ui.t.world.click(c.name), c.error);
    // A real tap there is as blocked.
    ui.down({540, 360});
    ui.up({540, 360});
    EXPECT_EQ(clicks, 0);

    EXPECT_EQ(ui.t.world.click("fight"), "");
    EXPECT_EQ(ui.t.world.click("SPELL_1"), "");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(fired, 0);
    ui.t.frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(fired, 1);
    ui.t.frames(1);
    EXPECT_EQ(clicks, 1);
    // A handler's own test may press what is covered.
    EXPECT_EQ(ui.t.world.click("PASS", Reach::ThroughCovers), "");
    ui.t.frames(1);
    EXPECT_EQ(clicks, 2);
}

TEST(EngineUi, RichTextRuns) {
    struct Run {
        std::string text;
        int size;
        std::string color;
    };
    const std::string w = "#FFFFFFFF", red = "#FF0000FF";
    struct Case {
        std::string text;
        std::vector<Run> runs;
    } cases[] = {
        {"plain", {{"plain", 40, w}}},
        {"<size=180>9</size> damage", {{"9", 180, w}, {" damage", 40, w}}},
        {"<color=red>R</color>", {{"R", 40, red}}},
        {"<color=#FF0000>R</color>", {{"R", 40, red}}},
        {"<color=#00FF0080>G</color>x", {{"G", 40, "#00FF0080"}, {"x", 40, w}}},
        {"<color=\"red\">q</color>", {{"q", 40, red}}},
        {"<size=60>a<color=red>b</color>c</size>d",
         {{"a", 60, w}, {"b", 60, red}, {"c", 60, w}, {"d", 40, w}}},
        {"<b>bold</b>", {{"bold", 40, w}}},
        {"<foo>x</foo>", {{"<foo>x</foo>", 40, w}}},
        {"<size=big>x", {{"<size=big>x", 40, w}}},
        {"<color=nocolour>x", {{"<color=nocolour>x", 40, w}}},
        {"1 < 2 <size=50", {{"1 < 2 <size=50", 40, w}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto runs = parseRichText(c.text, 40, kWhite);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_EQ(runs[i].size, c.runs[i].size);
            EXPECT_EQ(runs[i].color.hex(), c.runs[i].color);
        }
    }
    EXPECT_EQ(stripRichText("<size=180><color=red>9</color></size> damage"), "9 damage");
}

namespace {

struct FadesAt : Component {
    uint64_t atFrame;
    explicit FadesAt(uint64_t f) : atFrame(f) {}
    void frame() override {
        if (world().time.frameCount == atFrame)
            object().get<Image>()->crossFadeColor(kBlack, 0.5f, true);
    }
};

}  // namespace

TEST(EngineUi, CrossFadeColorRunsOnRealTime) {
    Ui ui;
    ui.t.world.time.timeScale = 0;
    Object& panel = ui.element("panel", nullptr, {100, 100});
    auto& img = panel.add<Image>();
    panel.add<FadesAt>(3);
    ui.t.frames(3);
    EXPECT_EQ(img.color, kWhite);  // the frame that starts the fade shows the first colour
    EXPECT_TRUE(img.fading());
    ui.t.frames(15);
    EXPECT_NEAR(img.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(img.color.a, 1.0f, 1e-6f);
    ui.t.frames(14);
    EXPECT_NE(img.color, kBlack);
    ui.t.frames(1);
    EXPECT_EQ(img.color, kBlack);
    EXPECT_FALSE(img.fading());

    // On game time it waits for the clock; no time at all sets the colour at once.
    auto& other = ui.element("other", nullptr, {100, 100}).add<Image>();
    other.crossFadeColor(kClear, 0.5f, false);
    ui.t.frames(60);
    EXPECT_EQ(other.color.hex(), "#FFFFFFFF");
    ui.t.world.time.timeScale = 1;
    ui.t.frames(30);
    EXPECT_EQ(other.color, kClear);
    other.crossFadeColor(kBlack, 0, true);
    EXPECT_EQ(other.color, kBlack);
}

TEST(EngineUi, TypingIntoAnInputField) {
    Ui ui;
    Object& field = ui.element("fieldCode", nullptr, {400, 100});
    field.add<Image>();
    auto& f = field.add<InputField>();
    f.characterLimit = 4;
    std::vector<std::string> changes;
    f.onValueChanged.push_back([&changes](const std::string& s) { changes.push_back(s); });
    auto type = [&](std::string text, bool backspace = false) {
        Input in;
        in.textTyped = std::move(text);
        if (backspace) in.keysPressed = {"backspace"};
        ui.step(in);
    };

    type("ignored");  // not focused yet
    EXPECT_EQ(f.text, "");
    ui.down({540, 960});
    ui.up({540, 960});
    EXPECT_EQ(ui.t.world.focusedInput, &field);
    type("Jo");
    type("s");
    type("\xC3\xA9\xC3\xA9");  // two e-acute: one fits
    EXPECT_EQ(f.text, "Jos\xC3\xA9");
    type("", true);
    EXPECT_EQ(f.text, "Jos");
    EXPECT_EQ(changes, (std::vector<std::string>{"Jo", "Jos", "Jos\xC3\xA9", "Jos"}));

    // Tapping elsewhere takes the focus away.
    ui.down({10, 10});
    ui.up({10, 10});
    type("x");
    EXPECT_EQ(f.text, "Jos");

    // No limit at all, as the toolkit means by 0.
    f.characterLimit = 0;
    f.setText("ABCDEFGHIJ");
    EXPECT_EQ(f.text, "ABCDEFGHIJ");
}
