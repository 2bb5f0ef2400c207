// Scenes:
// - loadScene takes effect at the end of the frame: the old scene runs the whole frame, the new
//   one is built whole before any created handler runs, and starts in the next frame
// - loadSceneNow builds at once
// - loadSceneAsync: progress 0, 0.3, 0.6, 0.9 over frames, held at 0.9 until activation is
//   allowed, then the switch, progress 1 and isDone; with activation allowed it goes through
// - persistent objects (and their children) survive a scene change and do not start again;
//   the rest go, with their pending delayed destruction
// - a scene loaded at once (or not) from inside a frame, by a button, a posted callback, a start
//   or frame handler or a sequence, switches at step 5 of that frame: the rest of the frame runs
//   on the old scene, and nothing it walks is swept under it
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Ui.h"
#include "engine/World.h"
#include "support/EngineTest.h"

using namespace engine;
using testing_support::EngineWorld;
using testing_support::kFrame;

namespace {

// Looks for its peer when created, and says what it saw.
struct Peer : Component {
    std::vector<std::string>* log;
    std::string peerName;
    int setting = 0;
    Peer(std::vector<std::string>& l, std::string peer) : log(&l), peerName(std::move(peer)) {}
    void created() override {
        bool found = world().find(peerName) != nullptr;
        log->push_back(object().name + " created, sees " + peerName + ": " +
                       (found ? "yes" : "no") + ", setting " + std::to_string(setting));
    }
    void start() override { log->push_back(object().name + " start"); }
};

struct Loader : Component {
    std::string scene;
    uint64_t atFrame = 0;
    std::vector<std::string>* log;
    Loader(std::vector<std::string>& l, std::string s, uint64_t f)
        : scene(std::move(s)), atFrame(f), log(&l) {}
    void frame() override {
        log->push_back("old scene frame " + std::to_string(world().time.frameCount));
        if (world().time.frameCount == atFrame) world().loadScene(scene);
    }
};

void registerScenes(World& w, std::vector<std::string>& log) {
    w.registerScene("OLD",
                    [&log](World& world) { world.create("loader").add<Loader>(log, "NEW", 2); });
    w.registerScene("NEW", [&log](World& world) {
        // Each handler must see the other object and the setting given after add().
        world.create("left").add<Peer>(log, "right").setting = 1;
        world.create("right").add<Peer>(log, "left").setting = 2;
        log.push_back("NEW built");
    });
}

}  // namespace

TEST(EngineScenes, LoadSceneSwitchesAtTheEndOfTheFrame) {
    EngineWorld t;
    std::vector<std::string> log;
    registerScenes(t.world, log);
    ASSERT_TRUE(t.world.hasScene("NEW"));
    EXPECT_FALSE(t.world.hasScene("nowhere"));
    t.world.loadSceneNow("OLD");
    EXPECT_EQ(t.world.activeScene(), "OLD");
    t.frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "old scene frame 1",
                       "old scene frame 2",
                       "NEW built",
                       "left created, sees right: yes, setting 1",
                       "right created, sees left: yes, setting 2",
                   }));
    EXPECT_EQ(t.world.activeScene(), "NEW");
    EXPECT_EQ(t.world.findAny("loader"), nullptr);
    log.clear();
    t.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"left start", "right start"}));
}

TEST(EngineScenes, LoadSceneNowBuildsAtOnce) {
    EngineWorld t;
    std::vector<std::string> log;
    registerScenes(t.world, log);
    t.world.loadSceneNow("OLD");
    t.world.loadSceneNow("NEW");
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(t.world.activeScene(), "NEW");
    EXPECT_EQ(t.world.findAny("loader"), nullptr);
    ASSERT_NE(t.world.find("left"), nullptr);
}

TEST(EngineScenes, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    EngineWorld t;
    std::vector<std::string> log;
    registerScenes(t.world, log);
    t.world.loadSceneNow("NEW");
    auto op = t.world.loadSceneAsync("OLD");
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress, 0.0f);
    EXPECT_FALSE(op->isDone);

    std::vector<float> progress;
    for (int i = 0; i < 8; ++i) {
        t.frames(1);
        progress.push_back(op->progress);
    }
    EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(t.world.activeScene(), "NEW");
    EXPECT_NE(t.world.find("left"), nullptr);

    op->allowSceneActivation = true;
    t.frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(t.world.activeScene(), "OLD");
    EXPECT_NE(t.world.find("loader"), nullptr);
    EXPECT_EQ(t.world.findAny("left"), nullptr);

    // Allowed from the start, the switch comes at the end of the fourth frame.
    EngineWorld u;
    registerScenes(u.world, log);
    u.world.loadSceneNow("NEW");
    auto quick = u.world.loadSceneAsync("OLD");
    u.frames(3);
    EXPECT_FALSE(quick->isDone);
    EXPECT_EQ(u.world.activeScene(), "NEW");
    u.frames(1);
    EXPECT_TRUE(quick->isDone);
    EXPECT_EQ(u.world.activeScene(), "OLD");
}

namespace {

struct Counter : Component {
    int starts = 0, frames = 0;
    int* gone;
    explicit Counter(int& g) : gone(&g) {}
    ~Counter() override { ++*gone; }
    void start() override { ++starts; }
    void frame() override { ++frames; }
};

}  // namespace

TEST(EngineScenes, PersistentObjectsSurviveASceneChange) {
    EngineWorld t;
    int gone = 0;
    t.world.registerScene("A", [&gone](World& w) {
        Object& master = w.create("Game_Master");
        master.add<Counter>(gone);
        w.create("child", &master).add<Counter>(gone);
        w.create("scenery").add<Counter>(gone);
        w.create("doomed");
    });
    t.world.registerScene("B", [](World& w) { w.create("other"); });
    t.world.loadSceneNow("A");
    // Marking a child keeps its whole tree.
    t.world.dontDestroyOnLoad(*t.world.find("child"));
    t.frames(2);
    Object* doomed = t.world.find("doomed");
    ASSERT_NE(doomed, nullptr);
    t.world.destroy(*doomed, 5.0f);
    Object* master = t.world.find("Game_Master");
    // A pending delayed destruction of a persistent object still happens after the load.
    t.world.destroy(*t.world.find("child"), 0.5f);

    t.world.loadScene("B");
    t.frames(1);
    EXPECT_EQ(t.world.find("Game_Master"), master);
    EXPECT_NE(t.world.find("child"), nullptr);
    EXPECT_EQ(t.world.findAny("scenery"), nullptr);
    EXPECT_EQ(t.world.findAny("doomed"), nullptr);
    EXPECT_NE(t.world.find("other"), nullptr);
    EXPECT_EQ(gone, 1);
    Counter* c = master->get<Counter>();
    EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(c->frames, 3);

    t.frames(30);
    EXPECT_EQ(t.world.findAny("child"), nullptr);
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(t.world.find("Game_Master"), master);

    // And it survives a second change as well.
    t.world.loadSceneNow("A");
    t.frames(1);
    EXPECT_EQ(t.world.find("Game_Master"), master);
    EXPECT_EQ(c->starts, 1);
}

namespace {

enum class Caller { Button, Posted, StartHandler, FrameHandler, Sequence };

// Asks for "NEW" from where the case says, in frame 2, and notes what it sees afterwards.
struct SceneAsker : Component {
    Caller caller;
    bool atOnce;
    std::vector<std::string>* log;
    SceneAsker(Caller c, bool now, std::vector<std::string>& l) : caller(c), atOnce(now), log(&l) {}
    void ask(const char* who) {
        log->push_back(std::string(who) + " asks");
        atOnce ? world().loadSceneNow("NEW") : world().loadScene("NEW");
        log->push_back(std::string(who) + " goes on in " + world().activeScene());
    }
    void start() override {
        if (caller == Caller::StartHandler) ask("start");
    }
    void frame() override {
        if (caller == Caller::FrameHandler && world().time.frameCount == 2) ask("frame");
        if (caller == Caller::Button && world().time.frameCount == 1)
            world().click("button", Reach::ThroughCovers);
        if (caller == Caller::Posted && world().time.frameCount == 1)
            world().post([this] { ask("posted"); });
        if (caller == Caller::Sequence && world().time.frameCount == 1) startSequence(later());
    }
    Sequence later() {
        co_await nextFrame();
        ask("sequence");
        co_await nextFrame();
        log->push_back("never");
    }
};

struct Notes : Component {
    std::vector<std::string>* log;
    explicit Notes(std::vector<std::string>& l) : log(&l) {}
    void frame() override {
        log->push_back(object().name + " frame " + std::to_string(world().time.frameCount));
    }
};

Sequence notesEveryFrame(World& w, std::vector<std::string>& log) {
    for (;;) {
        co_await nextFrame();
        log.push_back("old sequence " + std::to_string(w.time.frameCount));
    }
}

}  // namespace

TEST(EngineScenes, ASceneAskedForInsideAFrameSwitchesAtStepFive) {
    // Frame 2 in full: the request, the rest of the old scene's frame, then the new scene.
    const std::vector<std::string> rest = {"later frame 2", "ticker frame 2", "old sequence 2"};
    struct Case {
        const char* name;
        Caller caller;
    } cases[] = {
        {"button", Caller::Button},      {"posted", Caller::Posted},
        {"start", Caller::StartHandler}, {"frame", Caller::FrameHandler},
        {"sequence", Caller::Sequence},
    };
    for (bool atOnce : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (atOnce ? ", loadSceneNow" : ", loadScene"));
            EngineWorld t;
            std::vector<std::string> log;
            t.world.registerScene("OLD", [&](World& w) {
                auto& asker = w.create("asker").add<SceneAsker>(c.caller, atOnce, log);
                // Old objects after the asker: a frame handler, a button, a sequence.
                w.create("later").add<Notes>(log);
                w.create("button").add<Button>().addListener([&asker] { asker.ask("button"); });
                w.create("ticker").add<Notes>(log).startSequence(notesEveryFrame(w, log));
                asker.enabled = c.caller != Caller::StartHandler;
            });
            t.world.registerScene("NEW", [&log](World& w) {
                w.create("fresh").add<Notes>(log);
                log.push_back("NEW built");
            });
            t.world.loadSceneNow("OLD");
            t.frames(1);
            // The start handler runs in frame 2, once it is enabled.
            if (c.caller == Caller::StartHandler)
                t.world.find("asker")->get<SceneAsker>()->enabled = true;
            log.clear();
            t.frames(1);

            std::vector<std::string> request = {std::string(c.name) + " asks",
                                                std::string(c.name) + " goes on in OLD"};
            std::vector<std::string> expected;
            if (c.caller == Caller::Sequence) {
                expected = rest;
                expected.insert(expected.end(), request.begin(), request.end());
            } else {
                expected = request;
                expected.insert(expected.end(), rest.begin(), rest.end());
            }
            expected.push_back("NEW built");
            EXPECT_EQ(log, expected);
            EXPECT_EQ(t.world.activeScene(), "NEW");
            EXPECT_EQ(t.world.findAny("asker"), nullptr);
            log.clear();
            t.frames(2);
            EXPECT_EQ(log, (std::vector<std::string>{"fresh frame 3", "fresh frame 4"}));
            EXPECT_EQ(t.world.sequenceCount(), 0u);
        }
    }
}
