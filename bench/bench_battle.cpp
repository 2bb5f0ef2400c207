// The battle scene's frame, on the shipped catalogue: the first level with the first party.
// - BattleFrame_Idle: one World::step while the first hero's turn waits for the player (the
//   battle's handlers, every combatant, the level clock, the HUD refresh, the move guide).
// - BattleFrame_TouchHeld: the same with the finger held on a tile next to the hero, so that
//   every frame picks it (ray cast, tile looks, the move area; in Cast mode the targets and the
//   enabling of the three spells). Arg 0: Move mode, Arg 1: Cast mode.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "engine/World.h"
#include "scenes/Scenes.h"
#include "state/catalogue/Catalogue.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Battle {
    std::filesystem::path data;
    Catalogue catalogue;
    engine::World world;

    Battle() : catalogue(loadCatalogue(TRIAD_SOURCE_CONTENT)) {
        data = std::filesystem::temp_directory_path() /
               ("triad_bench_battle_" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        world.log.setEcho(false);
        world.platform.dataFolder = data.string();
        world.screenWidth = 540;
        world.screenHeight = 960;
        world.random.reseed(7);
        scenes::registerScenes(world, catalogue);
        scenes::registerBattleLaunch(world, catalogue, 0, {1, 2, 3});
        world.loadSceneNow("BATTLE");
        // The launch waits for the default progress, then the battle loads and its first
        // turn begins.
        for (int i = 0; i < 60 && !playable(); ++i) world.step({}, kFrame);
    }
    ~Battle() {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    RUK_Battle* battle() {
        engine::Object* cam = world.findAny("Main Camera");
        return cam ? cam->get<RUK_Battle>() : nullptr;
    }
    bool playable() {
        RUK_Battle* b = battle();
        return b && b->isPlayable && b->acting();
    }
};

void BattleFrame_Idle(benchmark::State& state) {
    Battle t;
    if (!t.playable()) return state.SkipWithError("the battle did not reach a hero's turn");
    const engine::Input input;
    for (auto _ : state) t.world.step(input, kFrame);
}
BENCHMARK(BattleFrame_Idle)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BattleFrame_TouchHeld(benchmark::State& state) {
    Battle t;
    if (!t.playable()) return state.SkipWithError("the battle did not reach a hero's turn");
    RUK_Battle& b = *t.battle();
    if (state.range(0) == 1) b.setCast();
    // The tile to the right of the acting hero: in the move area and, in Cast mode, reached
    // by the blows and the heals.
    const engine::Vec2 pos = b.acting()->myPos + engine::Vec2(1, 0);
    engine::Object* tile = t.world.findAny(tileName(pos.x, pos.y));
    if (!tile || !b.myCam) return state.SkipWithError("no tile next to the hero");
    const engine::Vec3 s = b.myCam->worldToScreenPoint(tile->position());
    engine::Input input;
    input.pointerDown = input.pointerHeld = true;
    input.pointer = {s.x, s.y};
    t.world.step(input, kFrame);
    if (b.actualPosTarget != pos) return state.SkipWithError("the touch did not pick the tile");
    for (auto _ : state) t.world.step(input, kFrame);
    state.SetLabel(state.range(0) == 1 ? "Cast" : "Move");
}
BENCHMARK(BattleFrame_TouchHeld)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
