// Time, random numbers, the log and the small maths:
// - time: frame count, scaled and real frame time and totals, the target frame rate
// - random: a seed replays its draws; range(min, max) stays in [min, max) and covers it;
//   empty ranges give min; queued values come first, clamped into each range
// - log: lines kept in order, takeNew gives each line once
// - maths: look rotation, move-towards, slerp, colours, short float texts
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/World.h"
#include "support/EngineTest.h"

using namespace engine;
using testing_support::expectNear;

TEST(EngineTime, FramesCountScaledAndRealTime) {
    World w;
    EXPECT_EQ(w.time.targetFrameRate, 60);
    for (int i = 0; i < 30; ++i) w.step({}, 1.0f / 60.0f);
    w.time.timeScale = 0.5f;
    for (int i = 0; i < 30; ++i) w.step({}, 1.0f / 60.0f);
    EXPECT_EQ(w.time.frameCount, 60u);
    EXPECT_NEAR(w.time.time, 0.75, 1e-5);
    EXPECT_NEAR(w.time.unscaledTime, 1.0, 1e-5);
    EXPECT_FLOAT_EQ(w.time.deltaTime, 1.0f / 120.0f);
    EXPECT_FLOAT_EQ(w.time.unscaledDeltaTime, 1.0f / 60.0f);
}

TEST(EngineRandom, SeedsReplayAndRangesExcludeTheirTop) {
    Random a(42), b(42), c(43);
    std::vector<int> da, db, dc;
    for (int i = 0; i < 50; ++i) {
        da.push_back(a.range(0, 1000));
        db.push_back(b.range(0, 1000));
        dc.push_back(c.range(0, 1000));
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    a.reseed(42);
    EXPECT_EQ(a.seed(), 42u);
    std::vector<int> again;
    for (int i = 0; i < 50; ++i) again.push_back(a.range(0, 1000));
    EXPECT_EQ(again, da);

    struct Case {
        int min, max;
    } cases[] = {{4, 8}, {0, 2}, {1, 100}, {-3, 1}, {0, 1}, {INT_MIN, INT_MIN + 3}};
    for (const auto& cs : cases) {
        SCOPED_TRACE(testing::Message() << "[" << cs.min << ", " << cs.max << ")");
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            int v = a.range(cs.min, cs.max);
            ASSERT_GE(v, cs.min);
            ASSERT_LT(v, cs.max);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), size_t(cs.max - cs.min));
    }
    // A range as wide as int goes still stays inside.
    for (int i = 0; i < 100; ++i) EXPECT_LT(a.range(INT_MIN, INT_MAX), INT_MAX);

    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(5, 2), 5);

    for (int i = 0; i < 1000; ++i) {
        float f = a.rangeFloat(-1.5f, 2.0f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.0f);
    }
}

TEST(EngineRandom, QueuedValuesComeFirstClampedIntoTheirRange) {
    Random r(7);
    r.queue({3, 99, -5});
    EXPECT_EQ(r.range(0, 10), 3);
    EXPECT_EQ(r.range(0, 10), 9);  // top is excluded
    EXPECT_EQ(r.range(0, 10), 0);
    // Then the generator again, as if nothing had been queued.
    Random fresh(7);
    EXPECT_EQ(r.range(0, 1000), fresh.range(0, 1000));
    r.queue({1, 2});
    r.reseed(7);
    Random same(7);
    EXPECT_EQ(r.range(0, 1000), same.range(0, 1000));
}

TEST(EngineLog, TakeNewGivesEachLineOnce) {
    Log log;
    log.setEcho(false);
    log.write("Loaded.");
    log.write("PASS TURN");
    EXPECT_EQ(log.takeNew(), (std::vector<std::string>{"Loaded.", "PASS TURN"}));
    EXPECT_TRUE(log.takeNew().empty());
    log.write("Saved.");
    EXPECT_EQ(log.takeNew(), std::vector<std::string>{"Saved."});
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("PASS TURN"));
    EXPECT_FALSE(log.contains("PASS"));
    log.clear();
    log.write("New levels.");
    EXPECT_EQ(log.takeNew(), std::vector<std::string>{"New levels."});
}

TEST(EngineMath, RotationsAndMovement) {
    // A look rotation points forward along the direction and keeps up up.
    for (Vec3 dir : {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(3, 0, 4), Vec3(1, -1, 2)}) {
        Quat q = lookRotation(dir);
        expectNear(q * Vec3(0, 0, 1), glm::normalize(dir));
        EXPECT_GE((q * Vec3(0, 1, 0)).y, 0.0f);
        EXPECT_NEAR((q * Vec3(1, 0, 0)).y, 0.0f, 1e-5f);  // no roll
    }
    expectNear(lookRotation({0, 0, 1}) * Vec3(1, 0, 0), {1, 0, 0});
    expectNear(lookRotation({0, 5, 0}) * Vec3(0, 0, 1), {0, 1, 0});  // straight up still works
    expectNear(lookRotation({0, 0, 0}) * Vec3(0, 0, 1), {0, 0, 1});

    Quat a = eulerToQuat({0, 0, 0}), b = eulerToQuat({0, 90, 0});
    expectNear(quatToEuler(slerp(a, b, 0.5f)), {0, 45, 0}, 1e-3f);
    expectNear(quatToEuler(slerp(a, b, 2.0f)), {0, 90, 0}, 1e-3f);  // clamped

    expectNear(moveTowards(Vec3(0, 0, 0), Vec3(3, 0, 4), 1), {0.6f, 0, 0.8f});
    expectNear(moveTowards(Vec3(0, 0, 0), Vec3(3, 0, 4), 10), {3, 0, 4});
    EXPECT_FLOAT_EQ(moveTowards(1.0f, 0.0f, 0.25f), 0.75f);
    EXPECT_FLOAT_EQ(moveTowards(1.0f, 0.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(distance(Vec3(2, 0, 1), Vec3(2, 0, 5)), 4.0f);
    EXPECT_FLOAT_EQ(distance(Vec2(0, 0), Vec2(3, 4)), 5.0f);
}

TEST(EngineMath, ColoursAndShortFloats) {
    Color c;
    ASSERT_TRUE(Color::parse("#FF8000", c));
    EXPECT_EQ(c.hex(), "#FF8000FF");
    ASSERT_TRUE(Color::parse("#00ff0080", c));
    EXPECT_EQ(c.hex(), "#00FF0080");
    Color kept = kBlack;
    for (const char* bad : {"FF8000", "#FF80", "#GG0000", "#FF800", ""})
        EXPECT_FALSE(Color::parse(bad, kept)) << bad;
    EXPECT_EQ(kept, kBlack);
    EXPECT_EQ(Color::lerp(kBlack, kWhite, 0.5f).hex(), "#808080FF");
    EXPECT_EQ(Color::lerp(kBlack, kWhite, 3.0f), kWhite);

    struct Case {
        float v;
        const char* text;
    } cases[] = {{4, "4"},     {2.5f, "2.5"},     {0, "0"},
                 {-3, "-3"},   {0.1f, "0.1"},     {10, "10"},
                 {100, "100"}, {150.5f, "150.5"}, {1.0f / 3.0f, "0.33333334"}};
    for (const auto& cs : cases) EXPECT_EQ(shortFloat(cs.v), cs.text);
}
