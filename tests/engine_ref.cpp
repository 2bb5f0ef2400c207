// Checked handles [engine]:
// - a Ref to an object or a component answers it while the object lives, and nullptr from the
//   moment it is taken out (at once, or at the end of the frame of a destroy; its parent's
//   destruction included), and after a new object takes the freed memory; expired() tells
//   "destroyed" from "never set"
// - refs to survivors keep answering when objects before them go, and across a scene change for
//   a persistent object; objects of the old scene answer nullptr
#include <gtest/gtest.h>

#include <vector>

#include "engine/Ref.h"
#include "support/EngineTest.h"

using engine::Object;
using engine::Ref;
using testing_support::EngineWorld;

namespace {

struct Body : engine::Component {
    int hp = 10;
};

}  // namespace

TEST(Ref, AnswersNullptrOnceItsObjectIsDestroyed) {
    EngineWorld t;
    Object& parent = t.world.create("parent");
    Object& child = t.world.create("child", &parent);
    Body& body = child.add<Body>();
    Ref<Object> o = &child;
    Ref<Body> b = body;
    Ref<Body> none;
    EXPECT_EQ(o.get(), &child);
    EXPECT_EQ(b->hp, 10);
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.expired());

    Object& other = t.world.create("other");
    Ref<Object> gone = other;
    t.world.destroyNow(other);
    EXPECT_EQ(gone.get(), nullptr);
    EXPECT_TRUE(gone.expired());

    t.world.destroy(parent);  // the end of this frame, as the game's destroy works
    EXPECT_EQ(b.get(), &body);
    t.frames(1);
    EXPECT_EQ(o.get(), nullptr);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_TRUE(b.expired());
    // The freed memory may come back as another object: the creation number tells them apart.
    for (int i = 0; i < 50; ++i) t.world.create("child").add<Body>();
    EXPECT_EQ(o.get(), nullptr);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_TRUE(o.expired());
}

TEST(Ref, SurvivorsAnswerAfterOthersGoAndAcrossSceneChanges) {
    EngineWorld t;
    t.world.registerScene("A", [](engine::World& w) {
        for (int i = 0; i < 20; ++i) w.create("a").add<Body>();
    });
    t.world.registerScene("B", [](engine::World& w) { w.create("b"); });
    t.world.loadSceneNow("A");
    Object& keeper = t.world.create("keeper");
    t.world.dontDestroyOnLoad(keeper);
    std::vector<Ref<Body>> bodies;
    for (Body* b : t.world.findComponents<Body>()) bodies.push_back(b);
    Ref<Object> kept = keeper;
    ASSERT_EQ(bodies.size(), 20u);
    for (size_t i = 0; i < 20; i += 2) t.world.destroy(bodies[i]->object());
    t.frames(1);
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(bool(bodies[i]), i % 2 == 1) << "body " << i;

    t.world.loadSceneNow("B");
    for (size_t i = 0; i < 20; ++i) EXPECT_FALSE(bodies[i]) << "body " << i;
    EXPECT_EQ(kept.get(), &keeper);
    Ref<Object> later = t.world.create("later");
    EXPECT_TRUE(later);
    EXPECT_EQ(kept.get(), &keeper);
}
