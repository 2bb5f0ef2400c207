// Guardar and Cargar of a 12-hero save: the graph to bytes and back in memory, and the same
// through a file in a temporary folder (the write includes the flush to disk).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "state/save/Nrbf.h"
#include "state/save/SaveFile.h"

namespace {

// Gives the in-memory and file benchmarks identical contents on every call, with no randomness, so
// their timings describe the same save.
DatosAGuardar twelveHeroes() {
    DatosAGuardar d;
    d.gold = 1520;
    d.perlas = 4;
    d.inventory = {1, 2, 5, 0, 7, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
    d.artifacts = {21, 0, 23};
    // The remainders vary the fields from hero to hero: i = 11 gives "Hero 12", 12, 12, 440, 1, 4,
    // 3, 4, 6, 1, false.
    for (int i = 0; i < 12; ++i)
        d.charData.emplace_back("Hero " + std::to_string(i + 1), i + 1, 1 + i % 20, 40 * i, i % 5,
                                i % 7, i % 4, 2 + i % 3, 1 + i % 6, i % 2, i < 6);
    // The assign must come first, because the loop below indexes the elements it creates; entries
    // 0 to 8 become true and 9 to 29 stay false.
    d.isDisponible.assign(30, false);
    for (int i = 0; i < 9; ++i) d.isDisponible[i] = true;
    d.languageSelection = 1;
    d.languageSaved = true;
    return d;
}

std::filesystem::path tempFolder() {
    // The process id keeps simultaneous runs apart; within one run both file benchmarks get the
    // same path, and each removes the folder when it ends.
    auto dir =
        std::filesystem::temp_directory_path() / ("triad_bench_save_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_writeDatosAGuardar(benchmark::State& state) {
    const DatosAGuardar d = twelveHeroes();
    for (auto _ : state) benchmark::DoNotOptimize(writeDatosAGuardar(d));
    // Serializes once more after the timed loop, just to learn the size that turns iterations into
    // bytes per second.
    state.SetBytesProcessed(state.iterations() * writeDatosAGuardar(d).size());
}
BENCHMARK(BM_writeDatosAGuardar);

void BM_readDatosAGuardar(benchmark::State& state) {
    // Built before the loop, so only the parsing is timed.
    const auto bytes = writeDatosAGuardar(twelveHeroes());
    for (auto _ : state) benchmark::DoNotOptimize(readDatosAGuardar(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_readDatosAGuardar);

void BM_GuardarToFile(benchmark::State& state) {
    const DatosAGuardar d = twelveHeroes();
    const auto dir = tempFolder();
    const std::string path = (dir / "data.dat").string();
    std::string error;
    for (auto _ : state)
        if (!writeSaveAtomically(path, writeDatosAGuardar(d), &error))
            state.SkipWithError(error.c_str());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GuardarToFile)->Unit(benchmark::kMicrosecond);

void BM_CargarFromFile(benchmark::State& state) {
    const auto dir = tempFolder();
    const std::string path = (dir / "data.dat").string();
    std::string error;
    writeSaveAtomically(path, writeDatosAGuardar(twelveHeroes()), &error);
    for (auto _ : state) {
        // Declared inside the loop so each load starts from a fresh object; constructing and
        // destroying it is therefore part of the measured time.
        DatosAGuardar d;
        std::string reason;
        if (loadSaveFile(path, d, reason) != LoadResult::Loaded)
            state.SkipWithError(reason.c_str());
        benchmark::DoNotOptimize(d);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CargarFromFile)->Unit(benchmark::kMicrosecond);

}  // namespace
