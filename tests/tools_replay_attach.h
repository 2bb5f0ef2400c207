#pragma once
// A failing test can attach a replay of its battle. Declare a ReplayOnFailure after the world
// (so it goes first), hand observer() to the front end, or call frame() to step; when the
// test has failed by its end, the battle is saved as replays/<suite>.<test>.replay under the
// folder the tests run in, and the test's output names it:
//
//   engine::World world;
//   ... register the scenes ...
//   ReplayOnFailure replay(world, catalogue);
//   opt.observer = replay.observer();
//   front::runHeadless(world, opt);
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/World.h"
#include "tools/Replay.h"

class ReplayOnFailure {
public:
    ReplayOnFailure(engine::World& world, const Catalogue& catalogue)
        : m_world(world), m_recorder(catalogue, "") {
        m_recorder.attach(world);
    }
    ~ReplayOnFailure() {
        m_recorder.finish(m_world);
        if (!::testing::Test::HasFailure() || m_recorder.last().is_null()) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::create_directories("replays");
        std::string path = (std::filesystem::current_path() / "replays" /
                            (std::string(info->test_suite_name()) + "." + info->name() + ".replay"))
                               .string();
        std::ofstream(path) << m_recorder.last().dump() << '\n';
        ::testing::Test::RecordProperty("replay", path);
        std::cerr << "replay of the failed battle: " << path << " (triad replay " << path << ")\n";
    }
    engine::FrameObserver* observer() { return &m_recorder; }
    tools::Recorder& recorder() { return m_recorder; }
    // One frame as a front end runs it, seen by the recorder.
    void frame(const engine::Input& in, float dt) {
        m_recorder.beforeFrame(m_world, in, dt);
        m_world.step(in, dt);
        m_recorder.afterFrame(m_world);
    }

private:
    engine::World& m_world;
    tools::Recorder m_recorder;
};
