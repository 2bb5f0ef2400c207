// Objects, transforms and the frame:
// - parenting keeps world position, rotation and scale with Keep::World, locals with Keep::Local
// - Euler angles: z, then x, then y; round trips in [0, 360); world angles under a parent
// - 90 degrees about x lays a quad's local x-y plane flat, facing up
// - find: active objects only, first in creation order; hidden parents hide children
// - components by type, in children, across the world, as they come and go
// - prefabs: copied at a position and rotation; created() runs once the tree and its fields exist
// - destroy at the end of the frame, after a delay, at once; children go with their parent
// - the frame order of every handler over two frames and a scene change
// - start waits for a component to be shown and enabled
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Ui.h"
#include "engine/World.h"
#include "support/EngineTest.h"

using namespace engine;
using testing_support::EngineWorld;
using testing_support::expectNear;
using testing_support::kFrame;

namespace {

// Same rotation: q and -q are one rotation.
void expectSameRotation(const Quat& a, const Quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, 1e-5f);
}

Vec3 worldScale(const Object& o) {
    Mat4 m = o.localToWorld();
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

// Records its handlers into a shared list.
struct Probe : Component {
    std::vector<std::string>* events;
    std::string tag;
    Probe(std::vector<std::string>& e, std::string t) : events(&e), tag(std::move(t)) {}
    void created() override { events->push_back("created " + tag); }
    void start() override { events->push_back("start " + tag); }
    void frame() override { events->push_back("frame " + tag); }
};

}  // namespace

TEST(EngineTransform, ParentingKeepsWorldPlacementOnlyWhenAskedTo) {
    EngineWorld t;
    Object& parent = t.world.create("parent");
    parent.setPosition({1, 2, 3});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});

    Object& kept = t.world.create("kept");
    kept.setPosition({4, 0, 0});
    kept.setEulerAngles({0, 45, 0});
    kept.setLocalScale({1, 3, 1});
    kept.setParent(&parent, Object::Keep::World);
    expectNear(kept.position(), {4, 0, 0});
    expectNear(kept.eulerAngles(), {0, 45, 0});
    expectNear(worldScale(kept), {1, 3, 1});
    expectNear(kept.localScale(), {0.5f, 1.5f, 0.5f});
    expectNear(kept.localEulerAngles(), {0, 315, 0});

    // Back to the root, still in place.
    kept.setParent(nullptr);
    expectNear(kept.position(), {4, 0, 0});
    expectNear(kept.eulerAngles(), {0, 45, 0});
    expectNear(kept.localScale(), {1, 3, 1});

    Object& local = t.world.create("local");
    local.setLocalPosition({1, 0, 0});
    local.setParent(&parent, Object::Keep::Local);
    expectNear(local.localPosition(), {1, 0, 0});
    // One unit along the parent's x, which a 90 degree turn about y points at world -z.
    expectNear(local.position(), {1, 2, 1});
    expectNear(local.eulerAngles(), {0, 90, 0});
    expectNear(worldScale(local), {2, 2, 2});

    // create() with a parent keeps the given locals too.
    Object& made = t.world.create("made", &parent);
    expectNear(made.position(), {1, 2, 3});
    ASSERT_EQ(parent.childCount(), 2u);
    EXPECT_EQ(parent.child(0), &local);
    EXPECT_EQ(parent.findChild("made"), &made);
}

TEST(EngineTransform, EulerAnglesApplyZThenXThenYAndRoundTrip) {
    // Turn about x first, then y: x stays put under x, then y takes it to -z.
    expectNear(eulerToQuat({90, 90, 0}) * Vec3(1, 0, 0), {0, 0, -1});
    // Turn about z first, then x: x goes to y, then x takes y to z.
    expectNear(eulerToQuat({90, 0, 90}) * Vec3(1, 0, 0), {0, 0, 1});
    // Positive y turns forward to the right, as seen from above.
    expectNear(eulerToQuat({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});

    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},        {{30, 40, 50}, {30, 40, 50}},
        {{-90, 0, 0}, {270, 0, 0}},    {{0, -45, 0}, {0, 315, 0}},
        {{10, 370, 725}, {10, 10, 5}}, {{300, 200, 100}, {300, 200, 100}},
        {{0, 180, 0}, {0, 180, 0}},    {{45, 0, 359}, {45, 0, 359}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        Vec3 e = quatToEuler(eulerToQuat(c.in));
        expectNear(e, c.out, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
    // Straight up or down the split between y and z is free; the rotation must still match.
    for (Vec3 in : {Vec3(90, 30, 10), Vec3(270, 0, 40), Vec3(90, 0, 0)}) {
        Vec3 e = quatToEuler(eulerToQuat(in));
        expectSameRotation(eulerToQuat(e), eulerToQuat(in));
    }

    EngineWorld t;
    Object& parent = t.world.create("parent");
    parent.setLocalEulerAngles({0, 30, 0});
    Object& child = t.world.create("child", &parent);
    child.setLocalEulerAngles({0, 20, 0});
    expectNear(child.eulerAngles(), {0, 50, 0}, 1e-3f);
    child.setEulerAngles({10, 200, 0});
    expectNear(child.eulerAngles(), {10, 200, 0}, 1e-3f);
    child.setPosition({5, 6, 7});
    expectNear(child.position(), {5, 6, 7});
}

TEST(EngineTransform, NinetyDegreesAboutXLaysAQuadFlatFacingUp) {
    EngineWorld t;
    Object& tile = t.world.create("Tile_00");
    tile.setPosition({2, 0, 3});
    tile.setEulerAngles({90, 0, 0});
    // A quad faces -z in its own space (towards an unrotated camera).
    expectNear(tile.rotation() * Vec3(0, 0, -1), {0, 1, 0});
    expectNear(tile.rotation() * Vec3(1, 0, 0), {1, 0, 0});
    expectNear(tile.rotation() * Vec3(0, 1, 0), {0, 0, 1});
    // Its corners lie on the ground.
    for (Vec2 corner : {Vec2(-0.5f, -0.5f), Vec2(0.5f, 0.5f), Vec2(0.5f, -0.5f)})
        EXPECT_NEAR((tile.localToWorld() * Vec4(corner, 0, 1)).y, 0.0f, 1e-5f);
}

TEST(EngineObjects, FindSeesActiveObjectsOnlyFirstInCreationOrder) {
    EngineWorld t;
    Object& panel = t.world.create("panel");
    Object& first = t.world.create("item", &panel);
    Object& second = t.world.create("item");
    EXPECT_EQ(t.world.find("item"), &first);

    first.setActive(false);
    EXPECT_EQ(t.world.find("item"), &second);
    EXPECT_EQ(t.world.findAny("item"), &first);
    first.setActive(true);

    // A hidden parent hides its children, whatever their own flag.
    panel.setActive(false);
    EXPECT_TRUE(first.activeSelf());
    EXPECT_FALSE(first.activeInHierarchy());
    EXPECT_EQ(t.world.find("item"), &second);
    EXPECT_EQ(t.world.find("panel"), nullptr);

    // Moving the child out from under the hidden parent shows it again.
    first.setParent(nullptr);
    EXPECT_TRUE(first.activeInHierarchy());
    EXPECT_EQ(t.world.find("item"), &first);
    // And a child made under a hidden parent starts hidden.
    Object& late = t.world.create("late", &panel);
    EXPECT_FALSE(late.activeInHierarchy());

    t.world.destroyNow(first);
    EXPECT_EQ(t.world.find("item"), &second);
    EXPECT_EQ(t.world.find("nothing"), nullptr);
}

TEST(EngineObjects, HiddenObjectsGetNoHandlersUntilShown) {
    // Cases: hidden parent, hidden self, disabled component; shown again, each starts and
    // runs its frame handler in the same frame.
    EngineWorld t;
    std::vector<std::string> events;
    Object& parent = t.world.create("parent");
    Object& child = t.world.create("child", &parent);
    child.add<Probe>(events, "child");
    Object& self = t.world.create("self");
    self.add<Probe>(events, "self");
    Object& off = t.world.create("off");
    auto& disabled = off.add<Probe>(events, "off");
    disabled.enabled = false;
    parent.setActive(false);
    self.setActive(false);
    events.clear();
    t.frames(3);
    EXPECT_TRUE(events.empty());

    parent.setActive(true);
    self.setActive(true);
    disabled.enabled = true;
    t.frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"start child", "start self", "start off",
                                                "frame child", "frame self", "frame off"}));
    events.clear();
    parent.setActive(false);
    disabled.enabled = false;
    t.frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"frame self"});
}

TEST(EngineObjects, ComponentsByType) {
    EngineWorld t;
    Object& root = t.world.create("root");
    Object& child = t.world.create("child", &root);
    Object& grandchild = t.world.create("grandchild", &child);
    auto& label = grandchild.add<Label>();
    auto& image = child.add<Image>();
    auto& button = root.add<Button>();

    EXPECT_EQ(root.get<Button>(), &button);
    EXPECT_EQ(root.get<Image>(), nullptr);
    // A base type finds the first component deriving from it.
    EXPECT_EQ(child.get<Graphic>(), &image);
    EXPECT_EQ(root.getInChildren<Graphic>(), &image);
    EXPECT_EQ(root.getInChildren<Label>(), &label);
    EXPECT_EQ(t.world.findComponent<Label>(), &label);
    EXPECT_EQ(t.world.findComponents<Graphic>().size(), 2u);

    t.world.destroyNow(child);
    EXPECT_EQ(root.getInChildren<Graphic>(), nullptr);
    EXPECT_TRUE(t.world.findComponents<Graphic>().empty());

    // The world keeps what it found by type: it still sees what comes and goes after.
    t.frames(1);
    Object& late = t.world.create("late");
    auto& lateLabel = late.add<Label>();
    EXPECT_EQ(t.world.findComponents<Graphic>(), std::vector<Graphic*>{&lateLabel});
    EXPECT_EQ(t.world.findComponent<Label>(), &lateLabel);
    t.world.destroy(late);
    t.frames(1);
    EXPECT_TRUE(t.world.findComponents<Graphic>().empty());
    EXPECT_EQ(t.world.findComponent<Label>(), nullptr);
    EXPECT_EQ(t.world.findComponent<Button>(), &button);
}

namespace {

// Reads its own field, its child and its placement when created.
struct Unit : Component {
    int power = 0;
    int seenPower = -1;
    bool sawChild = false;
    Vec3 seenPosition{-1, -1, -1};
    int createdCount = 0;
    void created() override {
        ++createdCount;
        seenPower = power;
        sawChild = object().findChild("shield") != nullptr;
        seenPosition = object().position();
    }
};

}  // namespace

TEST(EngineObjects, PrefabsAreCopiedAtAPlaceAndCreatedOnceBuilt) {
    EngineWorld t;
    t.world.registerPrefab("unit", [](World& w) -> Object& {
        Object& root = w.create("Unit");
        auto& u = root.add<Unit>();
        w.create("shield", &root).setLocalPosition({0, 1, 0});
        u.power = 7;  // set after add(): created() must still see it
        return root;
    });
    ASSERT_TRUE(t.world.hasPrefab("unit"));

    Object& a = t.world.instantiate("unit", {3, 0, 4}, eulerToQuat({0, 90, 0}));
    Unit* u = a.get<Unit>();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->createdCount, 1);
    EXPECT_EQ(u->seenPower, 7);
    EXPECT_TRUE(u->sawChild);
    expectNear(u->seenPosition, {3, 0, 4});
    expectNear(a.eulerAngles(), {0, 90, 0}, 1e-3f);
    expectNear(a.findChild("shield")->position(), {3, 1, 4});

    // Under a parent the position and rotation given are still world ones.
    Object& holder = t.world.create("holder");
    holder.setPosition({10, 0, 0});
    holder.setEulerAngles({0, 180, 0});
    Object& b = t.world.instantiate("unit", {1, 2, 3}, Quat(1, 0, 0, 0), &holder);
    EXPECT_EQ(b.parent(), &holder);
    expectNear(b.position(), {1, 2, 3});
    expectNear(b.eulerAngles(), {0, 0, 0}, 1e-3f);
    expectNear(b.get<Unit>()->seenPosition, {1, 2, 3});

    // Each copy is its own tree.
    EXPECT_NE(a.findChild("shield"), b.findChild("shield"));
}

namespace {

struct Tracked : Component {
    int* frames;
    int* gone;
    Tracked(int& f, int& g) : frames(&f), gone(&g) {}
    ~Tracked() override { ++*gone; }
    void frame() override { ++*frames; }
};

// Destroys another object at once in its frame handler.
struct Killer : Component {
    Object* victim = nullptr;
    void frame() override {
        if (victim) world().destroyNow(*victim);
        victim = nullptr;
    }
};

}  // namespace

TEST(EngineObjects, DestroyAtTheEndOfTheFrameAfterADelayOrAtOnce) {
    EngineWorld t;
    int frames = 0, gone = 0;
    Object& parent = t.world.create("parent");
    parent.add<Tracked>(frames, gone);
    t.world.create("child", &parent).add<Tracked>(frames, gone);
    t.frames(1);
    frames = 0;

    // End of frame: the object is still found during the frame that asked.
    t.world.destroy(parent);
    EXPECT_EQ(t.world.find("parent"), &parent);
    t.frames(1);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(gone, 2);  // the child went with its parent
    EXPECT_EQ(t.world.findAny("parent"), nullptr);
    EXPECT_EQ(t.world.findAny("child"), nullptr);
    EXPECT_TRUE(t.world.objects().empty());

    // A delay of half a second: still there after 29 frames, gone at the end of the 30th.
    gone = 0;
    Object& later = t.world.create("later");
    later.add<Tracked>(frames, gone);
    t.frames(2);
    t.world.destroy(later, 0.5f);
    t.frames(29);
    EXPECT_EQ(t.world.find("later"), &later);
    t.frames(1);
    EXPECT_EQ(t.world.findAny("later"), nullptr);
    EXPECT_EQ(gone, 1);

    // destroyNow in a frame handler: a victim later in the frame order gets no frame handler.
    gone = 0;
    frames = 0;
    Object& killer = t.world.create("killer");
    auto& k = killer.add<Killer>();
    Object& victim = t.world.create("victim");
    victim.add<Tracked>(frames, gone);
    t.world.create("victimChild", &victim);
    t.frames(1);
    EXPECT_EQ(frames, 1);
    k.victim = &victim;
    t.frames(1);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(t.world.findAny("victimChild"), nullptr);

    // Destroying twice, or a child and then its parent, is harmless.
    Object& p2 = t.world.create("p2");
    Object& c2 = t.world.create("c2", &p2);
    t.world.destroy(p2, 1.0f);
    t.world.destroy(c2);
    t.world.destroy(p2);
    t.frames(1);
    EXPECT_EQ(t.world.findAny("p2"), nullptr);
    t.frames(70);
}

namespace {

struct Recorder {
    std::vector<std::string> events;
    void add(std::string e) { events.push_back(std::move(e)); }
};

Sequence recordResumes(Recorder& r, std::string tag) {
    r.add(tag + " seq begins");
    for (;;) {
        co_await nextFrame();
        r.add(tag + " seq resumes");
    }
}

// A game component that does a bit of everything in its handlers.
struct Actor : Component {
    Recorder* r;
    std::string tag;
    bool spawnInStart = false;
    bool recordGone = false;
    Actor(Recorder& rec, std::string t) : r(&rec), tag(std::move(t)) {}
    ~Actor() override {
        if (recordGone) r->add("gone " + tag);
    }
    void created() override { r->add("created " + tag); }
    void start() override {
        r->add("start " + tag);
        if (spawnInStart) {
            // Made during the start pass: it starts in the same pass.
            world().create("spawned").add<Actor>(*r, "spawned");
            startSequence(recordResumes(*r, tag));
        }
    }
    void frame() override {
        r->add("frame " + tag);
        if (tag == "b" && world().time.frameCount == 1) world().destroy(object());
        if (tag == "a" && world().time.frameCount == 2) world().loadScene("TWO");
    }
};

// Moves with the engine, after every frame handler.
struct Mover : Component {
    Recorder* r;
    explicit Mover(Recorder& rec) : r(&rec) { moveWithEngine(); }
    void engineStep() override { r->add("engine step"); }
};

}  // namespace

TEST(EngineFrame, HandlersRunInTheFixedOrderOverTwoFramesAndASceneChange) {
    EngineWorld t;
    Recorder r;
    t.world.registerScene("ONE", [&r](World& w) {
        Object& a = w.create("a");
        auto& actor = a.add<Actor>(r, "a");
        actor.spawnInStart = true;
        actor.recordGone = true;
        w.create("b").add<Actor>(r, "b").recordGone = true;
        Object& hidden = w.create("hidden");
        hidden.add<Actor>(r, "hidden");
        hidden.setActive(false);
        w.create("off").add<Actor>(r, "off").enabled = false;
        w.create("mover").add<Mover>(r);
        w.create("button").add<Button>().addListener([&r] { r.add("click"); });
        r.add("built ONE");
    });
    t.world.registerScene("TWO", [&r](World& w) {
        r.add("built TWO");
        w.create("c").add<Actor>(r, "c");
    });
    t.world.loadSceneNow("ONE");
    EXPECT_EQ(r.events, (std::vector<std::string>{"built ONE", "created a", "created b",
                                                  "created hidden", "created off"}));
    r.events.clear();

    ASSERT_EQ(t.world.click("button", Reach::ThroughCovers), "");
    t.frames(2);
    std::vector<std::string> frame1 = {
        "click",                                                  // 1. input and UI
        "start a", "created spawned", "a seq begins", "start b",  // 2. start handlers
        "start spawned",                                          //    (made during the pass)
        "frame a", "frame b", "frame spawned",                    // 3. frame handlers
        "engine step",                                            //    engine motion
                                                                  // 4. no sequence is due
        "gone b",                                                 // 5. destruction
    };
    std::vector<std::string> frame2 = {
        "frame a", "frame spawned", "engine step", "a seq resumes",
        "gone a",  "built TWO",     "created c",  // the scene change at the end of the frame
    };
    std::vector<std::string> expected = frame1;
    expected.insert(expected.end(), frame2.begin(), frame2.end());
    EXPECT_EQ(r.events, expected);
    EXPECT_EQ(t.world.activeScene(), "TWO");

    r.events.clear();
    t.frames(1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"start c", "frame c"}));
    EXPECT_EQ(t.world.sequenceCount(), 0u);
}
