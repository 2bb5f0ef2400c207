// Timed sequences:
// - starting runs up to the first wait
// - wait(s) resumes in the first frame whose scaled time has passed s since the wait began,
//   from a wait begun before the first frame or inside one (60 frames per second)
// - time scale: 0 holds scaled waits but not real-time ones; 0.5 doubles them
// - nextFrame() resumes in the very next frame, every time
// - sequences due in one frame resume in the order they were started
// - a destroyed owner ends its sequences and frees their frames, even one that is due
// - a sequence that destroys its own owner; one that starts another
// - a hidden owner keeps its sequences
// - an exception inside a sequence comes out of World::step (or startSequence), named
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/World.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Host : Component {};

struct EngineWorld {
    World world;
    Host& host;
    EngineWorld() : host(world.create("host").add<Host>()) { world.log.setEcho(false); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step({}, kFrame);
    }
    uint64_t frame() const { return world.time.frameCount; }
};

// Notes the frame in which it resumes from one wait.
Sequence waitOnce(World& w, float seconds, std::vector<uint64_t>& resumedAt) {
    co_await engine::wait(seconds);
    resumedAt.push_back(w.time.frameCount);
}

Sequence waitRealOnce(World& w, float seconds, std::vector<uint64_t>& resumedAt) {
    co_await waitRealtime(seconds);
    resumedAt.push_back(w.time.frameCount);
}

Sequence steps(std::vector<std::string>& log, std::string tag, float seconds) {
    log.push_back(tag + " 1");
    co_await engine::wait(seconds);
    log.push_back(tag + " 2");
}

// Its destructor says when the coroutine frame that holds it goes away.
struct Guard {
    int* destroyed;
    explicit Guard(int& d) : destroyed(&d) {}
    Guard(const Guard&) = delete;
    ~Guard() { ++*destroyed; }
};

Sequence guarded(int& destroyed, int& resumed, float seconds) {
    Guard g(destroyed);
    co_await engine::wait(seconds);
    ++resumed;
}

}  // namespace

TEST(EngineSequences, StartingRunsUpToTheFirstWait) {
    EngineWorld t;
    std::vector<std::string> log;
    t.host.startSequence(steps(log, "s", 0.1f));
    EXPECT_EQ(log, std::vector<std::string>{"s 1"});
    EXPECT_EQ(t.world.sequenceCount(), 1u);
    // A wait of no time goes straight on.
    t.host.startSequence(steps(log, "zero", 0));
    EXPECT_EQ(log, (std::vector<std::string>{"s 1", "zero 1", "zero 2"}));
}

TEST(EngineSequences, WaitResumesInTheFirstFrameThatHasPassedIt) {
    struct Case {
        float seconds;
        int beginFrame;  // frames run before the wait begins
        int framesAfter;
    } cases[] = {
        {0.1f, 0, 6},  {0.1f, 7, 6},    {1.0f / 3.0f, 0, 20}, {1.0f / 3.0f, 13, 20},
        {0.5f, 0, 30}, {1.0f, 100, 60}, {0.01f, 3, 1},        {kFrame, 0, 1},
        {0.11f, 0, 7}, {2.5f, 0, 150},  {0.2f, 1000, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << "s from frame " << c.beginFrame);
        EngineWorld t;
        t.frames(c.beginFrame);
        std::vector<uint64_t> resumedAt;
        t.host.startSequence(waitOnce(t.world, c.seconds, resumedAt));
        t.frames(c.framesAfter + 3);
        ASSERT_EQ(resumedAt.size(), 1u);
        EXPECT_EQ(resumedAt[0], uint64_t(c.beginFrame + c.framesAfter));
    }
}

namespace {

// Begins its wait inside a frame handler, as game code does.
struct WaitsInFrame : Component {
    int atFrame;
    float seconds;
    std::vector<uint64_t>* resumedAt;
    WaitsInFrame(int f, float s, std::vector<uint64_t>& r)
        : atFrame(f), seconds(s), resumedAt(&r) {}
    void frame() override {
        if (world().time.frameCount == uint64_t(atFrame))
            startSequence(waitOnce(world(), seconds, *resumedAt));
    }
};

}  // namespace

TEST(EngineSequences, WaitBegunInAFrameHandlerCountsFromThatFrame) {
    EngineWorld t;
    std::vector<uint64_t> resumedAt;
    t.world.create("w").add<WaitsInFrame>(5, 0.1f, resumedAt);
    t.frames(20);
    EXPECT_EQ(resumedAt, std::vector<uint64_t>{11});
}

TEST(EngineSequences, TimeScaleHoldsScaledWaitsButNotRealTimeOnes) {
    EngineWorld t;
    std::vector<uint64_t> scaled, real;
    t.world.time.timeScale = 0;
    t.host.startSequence(waitOnce(t.world, 0.1f, scaled));
    t.host.startSequence(waitRealOnce(t.world, 0.1f, real));
    t.frames(100);
    EXPECT_TRUE(scaled.empty());
    EXPECT_EQ(real, std::vector<uint64_t>{6});
    EXPECT_EQ(t.world.time.deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(t.world.time.unscaledDeltaTime, kFrame);

    // Scaled time resumes where it stopped: the whole wait is still ahead.
    t.world.time.timeScale = 1;
    t.frames(10);
    EXPECT_EQ(scaled, std::vector<uint64_t>{106});

    t.world.time.timeScale = 0.5f;
    t.host.startSequence(waitOnce(t.world, 0.1f, scaled));
    t.frames(15);
    EXPECT_EQ(scaled, (std::vector<uint64_t>{106, 122}));
}

namespace {

Sequence everyFrame(World& w, std::vector<uint64_t>& at, int times) {
    for (int i = 0; i < times; ++i) {
        co_await nextFrame();
        at.push_back(w.time.frameCount);
    }
}

}  // namespace

TEST(EngineSequences, NextFrameResumesInTheVeryNextFrame) {
    EngineWorld t;
    t.frames(4);
    std::vector<uint64_t> at;
    t.host.startSequence(everyFrame(t.world, at, 3));
    t.frames(6);
    EXPECT_EQ(at, (std::vector<uint64_t>{5, 6, 7}));
    // Finished sequences are let go.
    EXPECT_EQ(t.world.sequenceCount(), 0u);
}

TEST(EngineSequences, SequencesDueTogetherResumeInStartOrder) {
    EngineWorld t;
    std::vector<std::string> log;
    // The order of starting counts, not the order in which the owners were made.
    Host& later = t.world.create("later").add<Host>();
    later.startSequence(steps(log, "first", 0.1f));
    t.host.startSequence(steps(log, "second", 0.1f));
    t.frames(3);
    // Started later with shorter waits, due in the same frame: still after the others.
    t.host.startSequence(steps(log, "third", 0.05f));
    later.startSequence(steps(log, "fourth", 0.05f));
    log.clear();
    t.frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first 2", "second 2", "third 2", "fourth 2"}));
}

TEST(EngineSequences, ADestroyedOwnerEndsItsSequencesAndFreesThem) {
    struct Case {
        const char* name;
        bool now;     // destroyNow rather than destroy
        int atFrame;  // frames run before destroying
    } cases[] = {
        {"destroyed at the end of the frame", false, 2},
        {"destroyed at once, in the frame the wait is due", true, 6},
        {"destroyed at once, before the first frame", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWorld t;
        Object& owner = t.world.create("owner");
        Host& h = owner.add<Host>();
        int destroyed = 0, resumed = 0;
        h.startSequence(guarded(destroyed, resumed, 0.1f));
        t.frames(c.atFrame > 0 ? c.atFrame - 1 : 0);
        if (c.now)
            t.world.destroyNow(owner);
        else
            t.world.destroy(owner);
        EXPECT_EQ(destroyed, 0);
        t.frames(1);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(t.world.sequenceCount(), 0u);
        t.frames(10);
        EXPECT_EQ(resumed, 0);
        EXPECT_EQ(destroyed, 1);
    }

    // Starting a sequence on a destroyed owner never runs it.
    EngineWorld t;
    Object& owner = t.world.create("owner");
    Host& h = owner.add<Host>();
    t.world.destroyNow(owner);
    std::vector<std::string> log;
    h.startSequence(steps(log, "late", 0));
    EXPECT_TRUE(log.empty());

    // Sequences still waiting when the world goes are freed with it (checked under ASan).
    int destroyed = 0, resumed = 0;
    {
        EngineWorld u;
        u.host.startSequence(guarded(destroyed, resumed, 5));
        u.frames(2);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(resumed, 0);
}

namespace {

struct SelfDestroyer : Component {
    std::vector<std::string>* log;
    int* guardGone;
    bool atOnce;
    SelfDestroyer(std::vector<std::string>& l, int& g, bool now)
        : log(&l), guardGone(&g), atOnce(now) {}
    void frame() override { log->push_back("frame"); }
    Sequence run() {
        Guard g(*guardGone);
        co_await nextFrame();
        if (atOnce)
            world().destroyNow(object());
        else
            world().destroy(object());
        log->push_back("after destroy");  // the rest of this step still runs
        co_await nextFrame();
        log->push_back("never");
    }
};

}  // namespace

TEST(EngineSequences, ASequenceThatDestroysItsOwner) {
    for (bool now : {true, false}) {
        SCOPED_TRACE(now ? "destroyNow" : "destroy");
        EngineWorld t;
        std::vector<std::string> log;
        int gone = 0;
        Object& o = t.world.create("self");
        auto& s = o.add<SelfDestroyer>(log, gone, now);
        s.startSequence(s.run());
        t.frames(4);
        EXPECT_EQ(log, (std::vector<std::string>{"frame", "after destroy"}));
        EXPECT_EQ(gone, 1);
        EXPECT_EQ(t.world.findAny("self"), nullptr);
    }
}

namespace {

struct Chain : Component {
    std::vector<std::string> log;
    Sequence inner() {
        log.push_back("inner begins @" + std::to_string(world().time.frameCount));
        co_await nextFrame();
        log.push_back("inner resumes @" + std::to_string(world().time.frameCount));
    }
    Sequence outer() {
        co_await nextFrame();
        log.push_back("outer starts inner @" + std::to_string(world().time.frameCount));
        startSequence(inner());
        log.push_back("outer goes on");
        co_await engine::wait(0.05f);
        log.push_back("outer ends @" + std::to_string(world().time.frameCount));
    }
};

}  // namespace

TEST(EngineSequences, ASequenceThatStartsAnother) {
    EngineWorld t;
    auto& c = t.world.create("chain").add<Chain>();
    c.startSequence(c.outer());
    t.frames(6);
    // The inner one runs at once to its wait, and a wait begun in step 4 is not due in that
    // same step.
    EXPECT_EQ(c.log,
              (std::vector<std::string>{"outer starts inner @1", "inner begins @1", "outer goes on",
                                        "inner resumes @2", "outer ends @4"}));
}

TEST(EngineSequences, AHiddenOwnerKeepsItsSequences) {
    EngineWorld t;
    std::vector<uint64_t> at;
    t.host.startSequence(waitOnce(t.world, 0.1f, at));
    t.host.object().setActive(false);
    t.frames(6);
    EXPECT_EQ(at, std::vector<uint64_t>{6});
}

namespace {

Sequence throwsAfter(float seconds) {
    co_await engine::wait(seconds);
    throw std::runtime_error("sequence failed");
}

Sequence throwsAtOnce() {
    throw std::runtime_error("failed before waiting");
    co_return;
}

}  // namespace

TEST(EngineSequences, AnExceptionInASequenceComesOutOfStep) {
    EngineWorld t;
    t.host.startSequence(throwsAfter(0.05f));
    t.frames(2);
    try {
        t.world.step({}, kFrame);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "sequence started by Host on \"host\" failed: sequence failed");
    }
    // The world goes on; the failed sequence is gone.
    EXPECT_NO_THROW(t.frames(2));
    EXPECT_EQ(t.world.sequenceCount(), 0u);

    try {
        t.host.startSequence(throwsAtOnce());
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "sequence started by Host on \"host\" failed: failed before waiting");
    }
    EXPECT_NO_THROW(t.frames(1));
    EXPECT_EQ(t.world.sequenceCount(), 0u);
}
