// The front end drawing a frame of 60 unchanged labels into an offscreen software renderer of
// the default window size, against a bare clear-and-present frame timed in the same loop.
// Counters: rasterizationsPerFrame (after the first frame; must be 0), bareFrameUs,
// labelFrameUs and ratio (label frame CPU time over bare frame CPU time; target at most 2).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <fmt/core.h>
#include <ctime>

#include "engine/Ui.h"
#include "engine/World.h"
#include "front/render/Renderer.h"

namespace {

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void buildLabels(engine::World& w) {
    engine::Object& root = w.create("Canvas");
    root.add<engine::Canvas>();
    for (int i = 0; i < 60; ++i) {
        engine::Object& o = w.create(fmt::format("label_{}", i), &root);
        o.rect.sizeDelta = {340, 150};
        o.setLocalPosition({float(i % 3 - 1) * 350, 900 - 75 - float(i / 3) * 90, 0});
        auto& l = o.add<engine::Label>();
        l.text = fmt::format("Hero {} <color=#FFD040>{} HP</color>", i, 100 + i);
        l.fontSize = 34;
    }
}

void BM_FrontFrame60Labels(benchmark::State& state) {
    engine::World world;
    world.screenWidth = 540;
    world.screenHeight = 960;
    buildLabels(world);
    front::Offscreen off(540, 960);
    front::Renderer renderer(off.renderer(), "");
    SDL_Renderer* r = off.renderer();

    renderer.draw(world);
    SDL_RenderPresent(r);
    const uint64_t first = renderer.rasterizations();

    double bare = 0, labels = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        double t0 = cpuSeconds();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        double t1 = cpuSeconds();
        renderer.draw(world);
        SDL_RenderPresent(r);
        double t2 = cpuSeconds();
        bare += t1 - t0;
        labels += t2 - t1;
        ++frames;
    }
    state.counters["firstFrameRasterizations"] = double(first);
    state.counters["rasterizationsPerFrame"] =
        double(renderer.rasterizations() - first) / double(frames);
    state.counters["bareFrameUs"] = bare / double(frames) * 1e6;
    state.counters["labelFrameUs"] = labels / double(frames) * 1e6;
    state.counters["ratio"] = bare > 0 ? labels / bare : 0;
}
BENCHMARK(BM_FrontFrame60Labels)->Unit(benchmark::kMicrosecond);

}  // namespace
