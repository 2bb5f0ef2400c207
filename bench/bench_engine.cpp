// The engine's frame loop.
// - EngineFrame_1000Objects: one World::step of a scene of 1,000 active objects with two
//   components each, whose frame handlers do trivial work. Counter perHandler: the frame's
//   time over its 2,000 frame handlers, loop overhead included (target at most 50 ns).
// - EngineSequences_1000: one World::step with 1,000 sequences looping on nextFrame() (all
//   resume every frame) or on wait(0.05) (a third resume each frame). The time per iteration is
//   the cost per frame (target at most 50 us); perResume divides it by the resumes.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/World.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Tick : engine::Component {
    int frames = 0;
    void frame() override { ++frames; }
};

struct Drift : engine::Component {
    float x = 0;
    void frame() override { x += world().time.deltaTime; }
};

void EngineFrame_1000Objects(benchmark::State& state) {
    engine::World world;
    world.log.setEcho(false);
    constexpr int kObjects = 1000;
    for (int i = 0; i < kObjects; ++i) {
        engine::Object& o = world.create("unit_" + std::to_string(i));
        o.add<Tick>();
        o.add<Drift>();
    }
    world.step({}, kFrame);  // start handlers
    const engine::Input input;
    for (auto _ : state) world.step(input, kFrame);
    state.counters["perHandler"] =
        benchmark::Counter(2.0 * kObjects, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}
BENCHMARK(EngineFrame_1000Objects)->Repetitions(5)->ReportAggregatesOnly(true);

struct Host : engine::Component {};

engine::Sequence everyFrame(int& resumes) {
    for (;;) {
        co_await engine::nextFrame();
        ++resumes;
    }
}

engine::Sequence everyWait(int& resumes) {
    for (;;) {
        co_await engine::wait(0.05f);
        ++resumes;
    }
}

void EngineSequences_1000(benchmark::State& state) {
    const bool waits = state.range(0) != 0;
    engine::World world;
    world.log.setEcho(false);
    int resumes = 0;
    // Ten sequences on each of a hundred objects.
    for (int i = 0; i < 100; ++i) {
        auto& host = world.create("host_" + std::to_string(i)).add<Host>();
        for (int k = 0; k < 10; ++k)
            host.startSequence(waits ? everyWait(resumes) : everyFrame(resumes));
    }
    world.step({}, kFrame);
    resumes = 0;
    const engine::Input input;
    for (auto _ : state) world.step(input, kFrame);
    state.SetLabel(waits ? "wait(0.05)" : "nextFrame()");
    state.counters["perResume"] = benchmark::Counter(
        double(resumes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["resumesPerFrame"] = double(resumes) / double(state.iterations());
}
BENCHMARK(EngineSequences_1000)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
