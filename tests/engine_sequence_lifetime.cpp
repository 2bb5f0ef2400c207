// How long a sequence lives, and what it may wait for:
// - a member coroutine of one component started by another ends when either goes, in both
//   orders, destroyed at the end of the frame, at once from a frame handler in the frame the
//   wait is due, or at once by a sequence resumed earlier in that frame; its frame is freed
//   and its body never touches the destroyed component again (checked under ASan)
// - a free coroutine whose first parameter is a component lives on that component the same way
// - starting a sequence on a destroyed body never runs it
// - co_await of a child sequence: the parent goes on exactly when the child ends, as if the
//   child's body were written in its place; a child that ends at once does not suspend; nesting
// - an awaited child that is ended (its body goes) ends the parent's wait: the parent goes on
//   in the next frame; a parent that is ended takes its awaited child with it
// - a child's exception comes out of the co_await in the parent
// - waitUntil: goes straight on when the condition holds, else checks it at step 4 once a frame
// - an exception escaping a sequence, a handler, an engine component's motion or a button or
//   pointer trigger's press (a script's click or a tap) comes out of step naming the
//   sequence's component and object, or the handler's, the component's or the button's
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Ui.h"
#include "engine/World.h"
#include "support/EngineTest.h"

using namespace engine;
using testing_support::EngineWorld;

namespace {

struct Host : Component {};

// Counts the coroutine frames that hold it as they go.
struct Guard {
    int* gone;
    explicit Guard(int& g) : gone(&g) {}
    Guard(const Guard&) = delete;
    ~Guard() { ++*gone; }
};

// A combatant-like component whose member coroutine touches its own fields after each wait.
struct Body : Component {
    std::vector<int> hits{0};
    int* framesGone;
    explicit Body(int& gone) : framesGone(&gone) {}
    Sequence hitAfter(float seconds) {
        Guard g(*framesGone);
        co_await engine::wait(seconds);
        hits.push_back(hits.back() + 1);
        co_await nextFrame();
        hits.push_back(hits.back() + 1);
    }
};

// Destroys the named objects in its frame handler of the given frame.
struct Killer : Component {
    uint64_t atFrame;
    std::vector<Object*> victims;
    bool now;
    Killer(uint64_t f, std::vector<Object*> v, bool n)
        : atFrame(f), victims(std::move(v)), now(n) {}
    void frame() override {
        if (world().time.frameCount != atFrame) return;
        for (Object* o : victims) now ? world().destroyNow(*o) : world().destroy(*o);
    }
};

Sequence killLater(World& w, float seconds, std::vector<Object*> victims) {
    co_await engine::wait(seconds);
    for (Object* o : victims) w.destroyNow(*o);
}

}  // namespace

TEST(EngineSequenceLifetime, AMemberSequenceEndsWithItsBodyOrItsStarter) {
    enum class Who { Body, Starter, BodyThenStarter, StarterThenBody };
    enum class How { EndOfFrame, AtOnceInTheDueFrame, ByAnEarlierSequence };
    struct Case {
        const char* name;
        Who who;
        How how;
    } cases[] = {
        {"body destroyed mid-wait", Who::Body, How::EndOfFrame},
        {"body destroyed at once in the due frame", Who::Body, How::AtOnceInTheDueFrame},
        {"body destroyed by a sequence resumed first", Who::Body, How::ByAnEarlierSequence},
        {"starter destroyed mid-wait", Who::Starter, How::EndOfFrame},
        {"starter destroyed at once in the due frame", Who::Starter, How::AtOnceInTheDueFrame},
        {"body, then starter", Who::BodyThenStarter, How::EndOfFrame},
        {"starter, then body", Who::StarterThenBody, How::AtOnceInTheDueFrame},
        {"both by a sequence resumed first", Who::StarterThenBody, How::ByAnEarlierSequence},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWorld t;
        Object& killerObject = t.world.create("killer");
        Host& killerHost = killerObject.add<Host>();
        Object& starterObject = t.world.create("battle");
        Host& starter = starterObject.add<Host>();
        Object& bodyObject = t.world.create("hero");
        int gone = 0;
        Body& body = bodyObject.add<Body>(gone);
        std::vector<Object*> victims;
        if (c.who != Who::Starter) victims.push_back(&bodyObject);
        if (c.who != Who::Body) victims.push_back(&starterObject);
        if (c.who == Who::StarterThenBody) std::swap(victims.front(), victims.back());

        // The wait is due in frame 6.
        if (c.how == How::ByAnEarlierSequence)
            killerHost.startSequence(killLater(t.world, 0.1f, victims));
        starter.startSequence(body.hitAfter(0.1f));
        if (c.how != How::ByAnEarlierSequence)
            killerObject.add<Killer>(c.how == How::EndOfFrame ? 3 : 6, victims,
                                     c.how == How::AtOnceInTheDueFrame);
        t.frames(10);
        EXPECT_EQ(gone, 1);
        EXPECT_EQ(t.world.sequenceCount(), 0u);
        if (c.who == Who::Starter) {
            // The body lives on and was never touched by the ended sequence.
            ASSERT_EQ(t.world.find("hero"), &bodyObject);
            EXPECT_EQ(body.hits, std::vector<int>{0});
        } else {
            EXPECT_EQ(t.world.findAny("hero"), nullptr);
        }
    }
}

TEST(EngineSequenceLifetime, ABodyThatLivesKeepsItsSequenceGoing) {
    EngineWorld t;
    int gone = 0;
    Host& starter = t.world.create("battle").add<Host>();
    Body& body = t.world.create("hero").add<Body>(gone);
    starter.startSequence(body.hitAfter(0.1f));
    t.frames(5);
    EXPECT_EQ(body.hits, std::vector<int>{0});
    t.frames(1);
    EXPECT_EQ(body.hits, (std::vector<int>{0, 1}));
    t.frames(1);
    EXPECT_EQ(body.hits, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(gone, 1);
}

namespace {

Sequence freeHit(Body& on, float seconds) {
    Guard g(*on.framesGone);
    co_await engine::wait(seconds);
    on.hits.push_back(99);
}

}  // namespace

TEST(EngineSequenceLifetime, AFreeSequenceOnAComponentEndsWithIt) {
    EngineWorld t;
    int gone = 0;
    Host& starter = t.world.create("battle").add<Host>();
    Object& hero = t.world.create("hero");
    Body& body = hero.add<Body>(gone);
    starter.startSequence(freeHit(body, 0.1f));
    t.frames(2);
    t.world.destroy(hero);
    t.frames(8);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(t.world.sequenceCount(), 0u);

    // A body already destroyed never runs, not even up to the first wait.
    EngineWorld u;
    int ran = 0;
    Host& s = u.world.create("battle").add<Host>();
    Object& h = u.world.create("hero");
    Body& b = h.add<Body>(ran);
    u.world.destroyNow(h);
    s.startSequence(b.hitAfter(0));
    EXPECT_EQ(b.hits, std::vector<int>{0});
    EXPECT_EQ(ran, 0);  // its frame is freed unrun (ASan's leak check sees that)
    EXPECT_EQ(u.world.sequenceCount(), 0u);
}

namespace {

struct Window : Component {
    std::vector<std::string> log;
    int* gone = nullptr;
    std::string at() const { return " @" + std::to_string(world().time.frameCount); }
    Sequence close(float seconds) {
        log.push_back("close" + at());
        co_await engine::wait(seconds);
        log.push_back("closed" + at());
    }
    Sequence inline_(float seconds) {
        log.push_back("close" + at());
        co_await engine::wait(seconds);
        log.push_back("closed" + at());
        log.push_back("next" + at());
    }
    Sequence closeThenNext(float seconds) {
        co_await close(seconds);
        log.push_back("next" + at());
    }
    Sequence twoDeep() {
        co_await closeThenNext(0.05f);
        log.push_back("outer" + at());
        co_await close(0);  // ends at once: no suspension
        log.push_back("outer again" + at());
    }
    Sequence parentOf(Body& child) {
        Guard g(*gone);
        log.push_back("parent waits" + at());
        co_await child.hitAfter(0.1f);
        log.push_back("parent goes on" + at());
    }
};

Sequence tick(std::vector<std::string>& log, World& w, int times) {
    for (int i = 0; i < times; ++i) {
        co_await nextFrame();
        log.push_back("tick @" + std::to_string(w.time.frameCount));
    }
}

}  // namespace

TEST(EngineSequenceLifetime, AwaitingAChildGoesOnWhenItEndsAsIfWrittenInline) {
    // The same log, with the same sequence resumed after it in each frame, either way.
    std::vector<std::string> logs[2];
    for (int form = 0; form < 2; ++form) {
        EngineWorld t;
        auto& w = t.world.create("window").add<Window>();
        w.startSequence(form == 0 ? w.inline_(0.1f) : w.closeThenNext(0.1f));
        w.startSequence(tick(w.log, t.world, 7));
        t.frames(8);
        logs[form] = w.log;
        EXPECT_EQ(t.world.sequenceCount(), 0u);
    }
    EXPECT_EQ(logs[0], logs[1]);
    ASSERT_GE(logs[1].size(), 9u);
    EXPECT_EQ(logs[1][0], "close @0");
    EXPECT_EQ(logs[1][6], "closed @6");
    EXPECT_EQ(logs[1][7], "next @6");
    EXPECT_EQ(logs[1][8], "tick @6");

    EngineWorld t;
    auto& w = t.world.create("window").add<Window>();
    w.startSequence(w.twoDeep());
    t.frames(5);
    EXPECT_EQ(w.log, (std::vector<std::string>{"close @0", "closed @3", "next @3", "outer @3",
                                               "close @3", "closed @3", "outer again @3"}));
    EXPECT_EQ(t.world.sequenceCount(), 0u);
}

TEST(EngineSequenceLifetime, AnEndedChildEndsTheWaitAndAnEndedParentTakesItsChild) {
    // The child's body goes mid-wait: the parent goes on in the next frame.
    {
        EngineWorld t;
        int parentGone = 0, childGone = 0;
        auto& w = t.world.create("window").add<Window>();
        w.gone = &parentGone;
        Object& row = t.world.create("row");
        Body& child = row.add<Body>(childGone);
        w.startSequence(w.parentOf(child));
        t.frames(2);
        t.world.destroy(row);  // goes at the end of frame 3
        t.frames(3);
        EXPECT_EQ(childGone, 1);
        EXPECT_EQ(w.log, (std::vector<std::string>{"parent waits @0", "parent goes on @4"}));
        EXPECT_EQ(parentGone, 1);
        EXPECT_EQ(t.world.sequenceCount(), 0u);
    }
    // The parent's body goes mid-wait: the child, which would outlive it, goes with it.
    {
        EngineWorld t;
        int parentGone = 0, childGone = 0;
        Host& starter = t.world.create("menu").add<Host>();
        Object& windowObject = t.world.create("window");
        auto& w = windowObject.add<Window>();
        w.gone = &parentGone;
        Body& child = t.world.create("row").add<Body>(childGone);
        starter.startSequence(w.parentOf(child));
        t.frames(2);
        t.world.destroyNow(windowObject);
        t.frames(10);
        EXPECT_EQ(parentGone, 1);
        EXPECT_EQ(childGone, 1);
        EXPECT_EQ(child.hits, std::vector<int>{0});
        EXPECT_EQ(t.world.sequenceCount(), 0u);
    }
}

namespace {

Sequence failsAfter(float seconds) {
    co_await engine::wait(seconds);
    throw std::runtime_error("boom");
}

Sequence catchesChild(std::string& caught) {
    try {
        co_await failsAfter(0.05f);
    } catch (const std::runtime_error& e) {
        caught = e.what();
    }
}

}  // namespace

TEST(EngineSequenceLifetime, AChildsExceptionComesOutOfTheAwaitInTheParent) {
    EngineWorld t;
    Host& h = t.world.create("host").add<Host>();
    std::string caught;
    h.startSequence(catchesChild(caught));
    t.frames(5);
    EXPECT_EQ(caught, "boom");
    EXPECT_EQ(t.world.sequenceCount(), 0u);
}

namespace {

Sequence until(World& w, std::vector<std::string>& log, const bool& flag, int& checks) {
    co_await waitUntil([&] {
        ++checks;
        return flag;
    });
    log.push_back("until @" + std::to_string(w.time.frameCount));
}

// Sets the flag in its frame handler of the given frame.
struct Setter : Component {
    bool* flag;
    uint64_t atFrame;
    Setter(bool& f, uint64_t at) : flag(&f), atFrame(at) {}
    void frame() override {
        if (world().time.frameCount == atFrame) *flag = true;
    }
};

Sequence setLater(World& w, bool& flag, uint64_t atFrame) {
    while (w.time.frameCount < atFrame) co_await nextFrame();
    flag = true;
}

}  // namespace

TEST(EngineSequenceLifetime, WaitUntilChecksOnceAFrameAtStepFour) {
    // Already true: straight on, checked once.
    {
        EngineWorld t;
        Host& h = t.world.create("host").add<Host>();
        std::vector<std::string> log;
        bool flag = true;
        int checks = 0;
        h.startSequence(until(t.world, log, flag, checks));
        EXPECT_EQ(log, std::vector<std::string>{"until @0"});
        EXPECT_EQ(checks, 1);
    }
    // Set by a frame handler in frame 4: seen at step 4 of that frame.
    {
        EngineWorld t;
        Host& h = t.world.create("host").add<Host>();
        std::vector<std::string> log;
        bool flag = false;
        int checks = 0;
        h.startSequence(until(t.world, log, flag, checks));
        t.world.create("setter").add<Setter>(flag, 4);
        t.frames(6);
        EXPECT_EQ(log, std::vector<std::string>{"until @4"});
        EXPECT_EQ(checks, 5);  // once when awaited, then frames 1 to 4
    }
    // Set by a sequence resumed after it in frame 4: seen in frame 5.
    {
        EngineWorld t;
        Host& h = t.world.create("host").add<Host>();
        std::vector<std::string> log;
        bool flag = false;
        int checks = 0;
        h.startSequence(until(t.world, log, flag, checks));
        h.startSequence(setLater(t.world, flag, 4));
        t.frames(6);
        EXPECT_EQ(log, std::vector<std::string>{"until @5"});
        EXPECT_EQ(t.world.sequenceCount(), 0u);
    }
}

namespace {

struct Hero : Component {
    Sequence fall() {
        co_await engine::wait(0.05f);
        throw std::runtime_error("no such tile");
    }
};

struct Faulty : Component {
    bool inStart;
    explicit Faulty(bool s) : inStart(s) {}
    void start() override {
        if (inStart) throw std::logic_error("no peer");
    }
    void frame() override { throw std::logic_error("no peer"); }
};

// An engine component whose own motion step fails, as a nav agent could on a broken path.
struct Stuck : Component {
    Stuck() { moveWithEngine(); }
    void engineStep() override { throw std::runtime_error("no path"); }
};

Sequence throwsAtOnce() {
    throw std::runtime_error("failed before waiting");
    co_return;
}

std::string stepError(World& w) {
    try {
        w.step({}, testing_support::kFrame);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no exception";
}

}  // namespace

TEST(EngineSequenceLifetime, AnEscapingExceptionNamesWhatFailed) {
    EngineWorld t;
    Host& battle = t.world.create("Main Camera").add<Host>();
    Hero& hero = t.world.create("Hero_1").add<Hero>();
    battle.startSequence(hero.fall());
    t.frames(2);
    EXPECT_EQ(stepError(t.world),
              "sequence of Hero on \"Hero_1\", started by Host on \"Main Camera\", failed: no "
              "such tile");
    hero.startSequence(hero.fall());
    t.frames(2);
    EXPECT_EQ(stepError(t.world), "sequence of Hero on \"Hero_1\" failed: no such tile");
    try {
        battle.startSequence(throwsAtOnce());
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(),
                     "sequence started by Host on \"Main Camera\" failed: failed before waiting");
    }
    EXPECT_NO_THROW(t.frames(3));
    EXPECT_EQ(t.world.sequenceCount(), 0u);

    for (bool inStart : {true, false}) {
        EngineWorld u;
        u.world.create("Game_Master").add<Faulty>(inStart);
        EXPECT_EQ(stepError(u.world), std::string(inStart ? "start" : "frame") +
                                          " handler of Faulty on \"Game_Master\" failed: no peer");
    }
    {
        EngineWorld u;
        u.world.create("Hero_1").add<Stuck>();
        EXPECT_EQ(stepError(u.world), "motion of Stuck on \"Hero_1\" failed: no path");
    }
}

TEST(EngineSequenceLifetime, APressThatFailsNamesItsButtonOrTrigger) {
    EngineWorld t;
    Object& canvas = t.world.create("canvasHUD");
    canvas.add<Canvas>();
    auto faulty = [](Object& o) -> Object& {
        o.add<Image>();
        o.rect.sizeDelta = {100, 100};
        return o;
    };
    faulty(t.world.create("PASS", &canvas)).add<Button>().addListener([] {
        throw std::runtime_error("no turn");
    });
    Object& trigger = faulty(t.world.create("menuTriggerChar_0", &canvas));
    trigger.add<PointerTrigger>().addPointerDown([] { throw std::runtime_error("no hero"); });
    trigger.setActive(false);
    // A script's click, then a real tap, on each.
    ASSERT_EQ(t.world.click("PASS"), "");
    EXPECT_EQ(stepError(t.world), "press of Button on \"PASS\" failed: no turn");
    const engine::ScreenRect r = t.world.find("PASS")->screenRect();
    const engine::Vec2 middle{r.x + r.w / 2, r.y + r.h / 2};
    t.world.step({.pointerDown = true, .pointerHeld = true, .pointer = middle},
                 testing_support::kFrame);
    try {
        t.world.step({.pointerUp = true, .pointer = middle}, testing_support::kFrame);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "press of Button on \"PASS\" failed: no turn");
    }
    t.world.find("PASS")->setActive(false);
    trigger.setActive(true);
    ASSERT_EQ(t.world.click("menuTriggerChar_0"), "");
    EXPECT_EQ(stepError(t.world),
              "press of PointerTrigger on \"menuTriggerChar_0\" failed: no hero");
    try {
        t.world.step({.pointerDown = true, .pointerHeld = true, .pointer = middle},
                     testing_support::kFrame);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "press of PointerTrigger on \"menuTriggerChar_0\" failed: no hero");
    }
}
