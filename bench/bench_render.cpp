// The battle, drawn and not, with the floor it is measured against in the same run.
// - BattleLogicFrame: one World::step of level 3's battle (3 heroes, its enemies, the HUD
//   refresh) waiting for the player's move; no drawing. Median over repetitions (goal 10 us).
// - BattleFrame/<renderer>/<W>x<H>: the same battle stepped and drawn and presented, against a
//   bare clear-and-present of the same size on the same renderer, timed in the same loop (wall
//   clock; the OpenGL frames end in glFinish so queued work is counted). Counters: bareUs,
//   frameUs, ratio (goal at most 1.5 at 540x960, 2 at 1080x1920), rasterizationsPerFrame (0;
//   the clock's label changes once a second), dirtyPercent (of the screen drawn again),
//   presentedPercent (frames that changed and were presented, as the window does), slowestUs.
//   Renderers (gl:G): 0 "software", the offscreen surface renderer the screenshots use, which
//   keeps its pixels, so the bare frames go to a second one of the same size; 1 "opengl" on
//   SDL's offscreen video driver with EGL (Mesa's llvmpipe here), skipped without it; 2
//   "opengl x11", a window on the X display as the game opens it (run under xvfb-run), skipped
//   without one. The OpenGL bare frames go to a window of their own, as the game's keeps its
//   pixels where the platform promises it (the label says how the frame is presented).
// - MenuFrame_Drawn/<renderer>/<W>x<H>: the same for the menu with every window built, its
//   start-up run through and settled.
// - MenuLanguageFrame/<lang>/<W>x<H>: the menu's frame after the player chooses the language
//   `lang` (0 English, 1 Spanish) from the other: every label shown written again, drawn on
//   the software surface. Manual time: that frame; counters labels (rasterized in it),
//   labelsAhead (of which made ahead for windows not shown, when the frame drew little), labelUs
//   (their time, textures made included) and usPerLabel.
// - BattleScreenshot/<W>x<H>: the headless `screenshot` command on a running battle: a frame
//   stepped, drawn, read back and written as a PNG (goal at most 15 ms at 1080x1920).
// - BattleTileFrame/<W>x<H>: a frame in which one tile changes its look (as a touched target
//   does), so the board's layer is drawn again under it, and a frame in which every move
//   marker appears or goes (the turn changing hands), software renderer. Counters: tileUs,
//   markersUs (each per frame).
// - BattleTurnFrame/<renderer>/<W>x<H>: the frames in which the turn changes hands as the game
//   plays them (the heroes pass, the enemies act), drawn and presented as the window does: the
//   tabs, panels, banners, move marks and cursor that change with the turn. Manual time: only
//   those frames. Counters: slowestUs, bareUs (a bare clear-and-present on the same renderer,
//   measured between them), slowestRatio, dirtyPercent. Renderers as BattleFrame's.
// - BattleVictoryFrame/<renderer>/<W>x<H>: the frames from the last enemy falling to the victory
//   window settled (7 s of play: its shade over the board, the window opening, the gauge
//   filling), drawn and presented. Manual time: the mean of the frames that draw most of the
//   screen again (the shade's); counters: shadeFrames, shadeUs (their mean), openingFrames and
//   openingUs (frames drawing a tenth to a half of the screen again: the window in motion),
//   slowestUs (any frame of the sequence), bareUs, slowestRatio.
// - SaveAndLeaveBattleFrame: the main thread's part of the frame in which a won battle is
//   left: the progress saved (turned into bytes and handed to the save worker, which writes
//   and flushes it off the frame) and the menu built in its place (goal at most 2 ms). The
//   save's own wall time, fsync included, is bench_save's BM_GuardarToFile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <fmt/core.h>
#include <unistd.h>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_Level.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "front/render/Png.h"
#include "front/render/Renderer.h"
#include "menu/RUK_Menu.h"
#include "scenes/BattleScene.h"
#include "scenes/Scenes.h"
#include "state/RUK_GameMaster.h"
#include "state/catalogue/Catalogue.h"
#include "tools/BenchTarget.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string tempFolder(const char* what) {
    auto dir =
        std::filesystem::temp_directory_path() / fmt::format("triad_bench_{}_{}", what, getpid());
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The shipped game on a w x h screen, its data in a folder of its own that goes with it, the
// menu loaded.
struct ContentWorld {
    Catalogue catalogue = loadCatalogue(TRIAD_SOURCE_CONTENT);
    engine::World world;
    std::string data;
    ContentWorld(const char* what, int w, int h) : data(tempFolder(what)) {
        world.log.setEcho(false);
        world.platform.dataFolder = data;
        world.screenWidth = w;
        world.screenHeight = h;
        scenes::registerScenes(world, catalogue);
        world.loadSceneNow("MENU");
    }
    ~ContentWorld() {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

// Level 3's battle with the party 1, 2, 3, two seconds in: the splash fade is over and the
// first hero waits for the player.
struct BattleWorld : ContentWorld {
    BattleWorld(int w, int h) : ContentWorld("battle", w, h) {
        for (int i = 0; i < 10; ++i) world.step({}, kFrame);
        scenes::prepareBattle(world, 3, {1, 2, 3});
        world.loadSceneNow("MAIN");
        for (int i = 0; i < 120; ++i) world.step({}, kFrame);
    }
};

void BattleLogicFrame(benchmark::State& state) {
    BattleWorld b(540, 960);
    const engine::Input input;
    for (auto _ : state) b.world.step(input, kFrame);
    state.SetLabel(b.world.activeScene());
}
BENCHMARK(BattleLogicFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The target of the given kind, w x h pixels: 0 the offscreen software surface, 1 OpenGL on
// SDL's offscreen video driver (EGL), 2 OpenGL in a window on the X display (GLX).
tools::BenchTarget makeTarget(int kind, int w, int h) {
    static const char* const kVideo[] = {"", "offscreen", "x11"};
    return tools::BenchTarget(kind == 0 ? "headless" : "opengl", w, h, kVideo[kind]);
}

const char* kindName(int kind) {
    return kind == 0 ? "software" : kind == 1 ? "opengl" : "opengl x11";
}

// The argument tables: every renderer at both sizes, or the sizes alone.
constexpr int kSizes[][2] = {{540, 960}, {1080, 1920}};
void everyRendererAndSize(benchmark::internal::Benchmark* b) {
    b->ArgNames({"gl", "w", "h"});
    for (int kind : {0, 1, 2})
        for (auto [w, h] : kSizes) b->Args({kind, w, h});
}
void everySize(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"});
    for (auto [w, h] : kSizes) b->Args({w, h});
}

// The menu with every window built and its start-up run through (the language chosen, the
// start window gone), as bench_menu sets it, and ten seconds on, so the start's floating text
// has risen and gone.
struct MenuWorld : ContentWorld {
    MenuWorld(int w, int h) : ContentWorld("menu", w, h) {
        for (int i = 0; i < 60; ++i) world.step({}, kFrame);
        world.findComponent<RUK_Menu>()->setLanguageButton(0);
        world.findComponent<RUK_Menu>()->closeStartHUD();
        for (int i = 0; i < 600; ++i) world.step({}, kFrame);
    }
};

template <class SceneWorld>
void drawnFrame(benchmark::State& state) {
    const int kind = int(state.range(0));
    const int w = int(state.range(1)), h = int(state.range(2));
    tools::BenchTarget target = makeTarget(kind, w, h);
    if (!target.ok()) {
        state.SkipWithError(target.why().c_str());
        return;
    }
    SceneWorld b(w, h);
    front::Renderer renderer(target.renderer(), TRIAD_SOURCE_CONTENT, target.output());
    renderer.draw(b.world);
    target.present(renderer);
    const uint64_t first = renderer.rasterizations();

    const engine::Input input;
    double bare = 0, drawn = 0, slowest = 0;
    int64_t frames = 0, dirty = 0, calls = 0, presented = 0;
    for (auto _ : state) {
        double t0 = now();
        target.bareFrame();
        double t1 = now();
        b.world.step(input, kFrame);
        double t2 = now();
        // As the window does: an unchanged frame is not presented again.
        if (renderer.prepare(b.world)) {
            renderer.compose();
            target.present(renderer);
        }
        double t3 = now();
        bare += t1 - t0;
        drawn += t3 - t2;
        slowest = std::max(slowest, t3 - t2);
        ++frames;
        dirty += renderer.lastFrame().dirtyPixels;
        calls += renderer.lastFrame().geometryCalls;
        presented += renderer.lastFrame().changed;
    }
    state.SetLabel(fmt::format("{} {}x{} ({})", kindName(kind), w, h, target.how()));
    state.counters["bareUs"] = bare / double(frames) * 1e6;
    state.counters["frameUs"] = drawn / double(frames) * 1e6;
    state.counters["ratio"] = bare > 0 ? drawn / bare : 0;
    state.counters["slowestUs"] = slowest * 1e6;
    state.counters["dirtyPercent"] = 100.0 * double(dirty) / double(frames) / double(w * h);
    state.counters["presentedPercent"] = 100.0 * double(presented) / double(frames);
    state.counters["geometryCalls"] = double(calls) / double(frames);
    state.counters["commands"] = renderer.lastFrame().commands;
    state.counters["rasterizationsPerFrame"] =
        double(renderer.rasterizations() - first) / double(frames);
}
void BattleFrame(benchmark::State& state) {
    drawnFrame<BattleWorld>(state);
}
BENCHMARK(BattleFrame)->Apply(everyRendererAndSize)->Unit(benchmark::kMicrosecond)->UseRealTime();

void MenuFrame_Drawn(benchmark::State& state) {
    drawnFrame<MenuWorld>(state);
}
BENCHMARK(MenuFrame_Drawn)
    ->Apply(everyRendererAndSize)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void MenuLanguageFrame(benchmark::State& state) {
    const int lang = int(state.range(0));
    const int w = int(state.range(1)), h = int(state.range(2));
    MenuWorld b(w, h);
    front::Offscreen off(w, h);
    front::Renderer renderer(off.renderer(), TRIAD_SOURCE_CONTENT, front::Output::Kept);
    RUK_Menu* menu = b.world.findComponent<RUK_Menu>();
    const engine::Input input;
    int64_t labels = 0, ahead = 0, frames = 0;
    double labelMs = 0;
    for (auto _ : state) {
        menu->setLanguageButton(1 - lang);
        for (int i = 0; i < 2; ++i) {
            b.world.step(input, kFrame);
            renderer.draw(b.world);
        }
        menu->setLanguageButton(lang);
        b.world.step(input, kFrame);
        const auto t0 = std::chrono::steady_clock::now();
        renderer.draw(b.world);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        labels += renderer.lastFrame().labels;
        ahead += renderer.lastFrame().labelsAhead;
        labelMs += renderer.lastFrame().labelMs;
        ++frames;
    }
    state.counters["labels"] = double(labels) / double(frames);
    state.counters["labelsAhead"] = double(ahead) / double(frames);
    state.counters["labelUs"] = labelMs * 1e3 / double(frames);
    state.counters["usPerLabel"] = labels > 0 ? labelMs * 1e3 / double(labels) : 0;
}
BENCHMARK(MenuLanguageFrame)
    ->ArgNames({"lang", "w", "h"})
    ->Args({0, 540, 960})
    ->Args({0, 1080, 1920})
    ->Args({1, 540, 960})
    ->Args({1, 1080, 1920})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

void BattleScreenshot(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    BattleWorld b(w, h);
    front::Offscreen off(w, h);
    front::Renderer renderer(off.renderer(), TRIAD_SOURCE_CONTENT, front::Output::Kept);
    const std::string path = b.data + "/shot.png";
    const engine::Input input;
    renderer.draw(b.world);
    for (auto _ : state) {
        b.world.step(input, kFrame);
        renderer.draw(b.world);
        std::string why = front::writePng(path, off.surface());
        if (!why.empty()) state.SkipWithError(why.c_str());
    }
    state.SetLabel(fmt::format("{}x{}, {} KiB", w, h, std::filesystem::file_size(path) / 1024));
}
BENCHMARK(BattleScreenshot)->Apply(everySize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

void SaveAndLeaveBattleFrame(benchmark::State& state) {
    BattleWorld b(540, 960);
    auto* gm = b.world.findAny("Game_Master")->get<RUK_GameMaster>();
    const engine::Input input;
    for (auto _ : state) {
        state.PauseTiming();
        gm->flushSaves();
        scenes::prepareBattle(b.world, 3, {1, 2, 3});
        b.world.loadSceneNow("MAIN");
        for (int i = 0; i < 5; ++i) b.world.step(input, kFrame);
        state.ResumeTiming();
        gm->Guardar();
        b.world.loadScene("MENU");
        b.world.step(input, kFrame);
    }
    gm->flushSaves();
    state.SetLabel(b.world.activeScene());
}
BENCHMARK(SaveAndLeaveBattleFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

namespace {

void BattleTileFrame(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    BattleWorld b(w, h);
    front::Offscreen off(w, h);
    front::Renderer renderer(off.renderer(), TRIAD_SOURCE_CONTENT, front::Output::Kept);
    renderer.draw(b.world);
    auto* tile = b.world.find("Tile_53")->get<engine::SpriteRenderer>();
    std::vector<engine::SpriteRenderer*> markers;
    for (auto* sr : b.world.findComponents<engine::SpriteRenderer>())
        if (sr->object().name.rfind("moveMarker_", 0) == 0) markers.push_back(sr);
    const engine::Color normal = tile->color;
    double tileTime = 0, markerTime = 0;
    int64_t n = 0;
    for (auto _ : state) {
        tile->color = n % 2 ? normal : engine::Color{1, 0.35f, 0.3f, 1};
        double t0 = now();
        renderer.draw(b.world);
        double t1 = now();
        // The turn guide sets the markers in the frame handlers; here they are set after.
        for (auto* m : markers) m->color.a = n % 2 ? 0.55f : 0;
        renderer.draw(b.world);
        double t2 = now();
        tileTime += t1 - t0;
        markerTime += t2 - t1;
        ++n;
    }
    state.SetLabel(fmt::format("{}x{}, {} markers", w, h, markers.size()));
    state.counters["tileUs"] = tileTime / double(n) * 1e6;
    state.counters["markersUs"] = markerTime / double(n) * 1e6;
}
// The mean time of a bare clear-and-present on the target's own bare renderer, as the floor the
// frames of one sequence are set against.
double barePresent(tools::BenchTarget& target, int frames) {
    double sum = 0;
    for (int i = 0; i < frames; ++i) {
        const double t0 = now();
        target.bareFrame();
        sum += now() - t0;
    }
    return sum / frames;
}

// One frame as the window draws it: prepared, and composed and presented if it changed.
double drawAndPresent(tools::BenchTarget& target, front::Renderer& renderer, engine::World& world) {
    const double t0 = now();
    if (renderer.prepare(world)) {
        renderer.compose();
        target.present(renderer);
    }
    return now() - t0;
}

void BattleTurnFrame(benchmark::State& state) {
    const int kind = int(state.range(0));
    const int w = int(state.range(1)), h = int(state.range(2));
    tools::BenchTarget target = makeTarget(kind, w, h);
    if (!target.ok()) return state.SkipWithError(target.why().c_str());
    BattleWorld b(w, h);
    front::Renderer renderer(target.renderer(), TRIAD_SOURCE_CONTENT, target.output());
    renderer.draw(b.world);
    target.present(renderer);
    RUK_Battle* battle = b.world.findAny("Main Camera")->get<RUK_Battle>();
    engine::Object* pass = b.world.findAny("PASS");
    if (!battle || !pass) return state.SkipWithError("no battle or no PASS button");
    const engine::Input input;
    double slowest = 0, bare = 0;
    int64_t n = 0, dirty = 0;
    for (auto _ : state) {
        const int turn = battle->indexTurn;
        double t = -1;
        for (int k = 0; k < 3000 && t < 0; ++k) {
            if (battle->levelManager->levelFinalized)
                return state.SkipWithError("the battle ended before the turns did");
            if (battle->isPlayable && pass->activeInHierarchy() &&
                pass->get<engine::Button>()->interactable)
                b.world.click("PASS");
            b.world.step(input, kFrame);
            const double dt = drawAndPresent(target, renderer, b.world);
            if (battle->indexTurn != turn) t = dt;
        }
        if (t < 0) return state.SkipWithError("the turn did not change hands");
        state.SetIterationTime(t);
        slowest = std::max(slowest, t);
        bare += barePresent(target, 3);
        dirty += renderer.lastFrame().dirtyPixels;
        ++n;
    }
    state.SetLabel(fmt::format("{} {}x{} ({})", kindName(kind), w, h, target.how()));
    state.counters["slowestUs"] = slowest * 1e6;
    state.counters["bareUs"] = bare / double(n) * 1e6;
    state.counters["slowestRatio"] = bare > 0 ? slowest / (bare / double(n)) : 0;
    state.counters["dirtyPercent"] = 100.0 * double(dirty) / double(n) / double(w * h);
}
void BattleVictoryFrame(benchmark::State& state) {
    const int kind = int(state.range(0));
    const int w = int(state.range(1)), h = int(state.range(2));
    const engine::Input input;
    double slowest = 0, shade = 0, bare = 0, opening = 0;
    int64_t shadeFrames = 0, openingFrames = 0;
    std::string how;
    for (auto _ : state) {
        state.PauseTiming();
        tools::BenchTarget target = makeTarget(kind, w, h);
        if (!target.ok()) return state.SkipWithError(target.why().c_str());
        how = target.how();
        BattleWorld b(w, h);
        front::Renderer renderer(target.renderer(), TRIAD_SOURCE_CONTENT, target.output());
        renderer.draw(b.world);
        target.present(renderer);
        for (auto* body : b.world.findComponents<RUK_HeroBoard>())
            if (body->type == HeroType::Enemy) body->health = 0;
        double worst = 0, sum = 0;
        int64_t n = 0;
        for (int k = 0; k < 7 * 60; ++k) {
            b.world.step(input, kFrame);
            const double t = drawAndPresent(target, renderer, b.world);
            worst = std::max(worst, t);
            if (renderer.lastFrame().dirtyPixels * 2 > int64_t(w) * h) {
                sum += t;
                ++n;
            } else if (renderer.lastFrame().dirtyPixels * 10 > int64_t(w) * h) {
                opening += t;
                ++openingFrames;
            }
        }
        bare += barePresent(target, 20);
        state.ResumeTiming();
        state.SetIterationTime(n ? sum / double(n) : 0);
        slowest = std::max(slowest, worst);
        shade += sum;
        shadeFrames += n;
    }
    const double its = double(std::max<int64_t>(1, state.iterations()));
    state.SetLabel(fmt::format("{} {}x{} ({})", kindName(kind), w, h, how));
    state.counters["slowestUs"] = slowest * 1e6;
    state.counters["bareUs"] = bare / its * 1e6;
    state.counters["slowestRatio"] = bare > 0 ? slowest / (bare / its) : 0;
    state.counters["shadeUs"] = shadeFrames ? shade / double(shadeFrames) * 1e6 : 0;
    state.counters["shadeFrames"] = double(shadeFrames) / its;
    state.counters["openingUs"] = openingFrames ? opening / double(openingFrames) * 1e6 : 0;
    state.counters["openingFrames"] = double(openingFrames) / its;
}
BENCHMARK(BattleVictoryFrame)
    ->Apply(everyRendererAndSize)
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

BENCHMARK(BattleTurnFrame)
    ->Apply(everyRendererAndSize)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

BENCHMARK(BattleTileFrame)->Apply(everySize)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
