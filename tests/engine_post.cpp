// The main-thread queue:
// - post from several threads at once: every callback runs once, on the main thread, in the
//   order each thread posted it
// - posted callbacks run right after step 1 (after a click's press, before start and frame
//   handlers), in the order they were posted
// - a callback posted while the queue is drained (from a callback or a handler) runs in the next
//   frame; an exception in one names it and keeps the ones after it for the next frame
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Ui.h"
#include "engine/World.h"
#include "support/EngineTest.h"

using namespace engine;
using testing_support::EngineWorld;

TEST(EnginePost, CallbacksFromOtherThreadsRunOnTheMainThreadInTheirOrder) {
    EngineWorld t;
    constexpr int kThreads = 4, kEach = 500;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::pair<int, int>> ran;  // touched on the main thread only
    int offMain = 0;
    std::vector<std::thread> threads;
    for (int k = 0; k < kThreads; ++k)
        threads.emplace_back([&, k] {
            for (int i = 0; i < kEach; ++i)
                t.world.post([&, k, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    ran.emplace_back(k, i);
                });
        });
    // Frames go on while the threads post.
    for (int f = 0; f < 20; ++f) t.frames(1);
    for (auto& th : threads) th.join();
    t.frames(1);
    EXPECT_EQ(offMain, 0);
    ASSERT_EQ(ran.size(), size_t(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (auto [k, i] : ran) EXPECT_EQ(i, next[size_t(k)]++) << "thread " << k;
    t.frames(1);
    EXPECT_EQ(ran.size(), size_t(kThreads * kEach));
}

namespace {

struct Notes : Component {
    std::vector<std::string>* log;
    explicit Notes(std::vector<std::string>& l) : log(&l) {}
    void start() override { log->push_back("start"); }
    void frame() override {
        log->push_back("frame " + std::to_string(world().time.frameCount));
        if (world().time.frameCount == 1) world().post([this] { log->push_back("from frame 1"); });
    }
};

}  // namespace

TEST(EnginePost, CallbacksRunRightAfterStepOneInPostingOrder) {
    EngineWorld t;
    std::vector<std::string> log;
    t.world.create("button").add<Button>().addListener([&] { log.push_back("click"); });
    t.world.create("notes").add<Notes>(log);
    ASSERT_EQ(t.world.click("button", Reach::ThroughCovers), "");
    t.world.post([&] {
        log.push_back("first");
        t.world.post([&] { log.push_back("posted by first"); });
    });
    t.world.post([&] { log.push_back("second"); });
    t.frames(3);
    EXPECT_EQ(log,
              (std::vector<std::string>{"click", "first", "second", "start", "frame 1",
                                        "posted by first", "from frame 1", "frame 2", "frame 3"}));
}

TEST(EnginePost, AFailingCallbackIsNamedAndTheRestWait) {
    EngineWorld t;
    std::vector<std::string> log;
    t.world.post([&] { log.push_back("before"); });
    t.world.post([] { throw std::runtime_error("no connection"); });
    t.world.post([&] { log.push_back("after"); });
    try {
        t.frames(1);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "posted callback failed: no connection");
    }
    EXPECT_EQ(log, std::vector<std::string>{"before"});
    t.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
}
