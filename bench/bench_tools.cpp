// The balance simulator: battles of the shipped first level played to their end by the
// auto-player, each with a seed of its own, on one core (items per second: battles).
#include <benchmark/benchmark.h>

#include "state/catalogue/Catalogue.h"
#include "tools/Simulate.h"

namespace {

void BM_simulateLevel0(benchmark::State& state) {
    static const Catalogue catalogue = loadCatalogue(TRIAD_SOURCE_CONTENT);
    tools::BattleSetup setup;
    setup.level = 0;
    setup.skipQuietFrames = state.range(0) != 0;
    int run = 0;
    for (auto _ : state) {
        setup.seed = tools::battleSeed(1, 0, run++);
        benchmark::DoNotOptimize(tools::simulateBattle(catalogue, setup));
    }
    state.SetItemsProcessed(state.iterations());
}
// 1: quiet frames stepped over (what `triad simulate` does); 0: every frame stepped.
BENCHMARK(BM_simulateLevel0)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
