// The menu scene's frame, on the shipped catalogue, with every window built and the start-up
// run through (the language chosen, the start window gone).
// - MenuFrame_Handler: RUK_Menu's frame handler alone (the coin and gem labels rewritten, the
//   free-slot test, the rewarded-video button), the part the game defines (target at most
//   20 us).
// - MenuFrame_Step: one World::step of the whole menu: every component's handlers, the
//   captions, the advertising controller, the engine's own motion. No drawing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/World.h"
#include "menu/RUK_Menu.h"
#include "scenes/Scenes.h"
#include "state/RUK_GameMaster.h"
#include "state/catalogue/Catalogue.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Menu {
    std::filesystem::path data;
    Catalogue catalogue;
    engine::World world;

    Menu() : catalogue(loadCatalogue(TRIAD_SOURCE_CONTENT)) {
        data = std::filesystem::temp_directory_path() /
               ("triad_bench_menu_" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        world.log.setEcho(false);
        world.platform.dataFolder = data.string();
        world.screenWidth = 540;
        world.screenHeight = 960;
        scenes::registerScenes(world, catalogue);
        world.loadSceneNow("MENU");
        for (int i = 0; i < 60; ++i) world.step({}, kFrame);
        menu()->setLanguageButton(0);
        menu()->closeStartHUD();
        for (int i = 0; i < 120; ++i) world.step({}, kFrame);
    }
    ~Menu() {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    RUK_Menu* menu() { return world.findComponent<RUK_Menu>(); }
};

void MenuFrame_Handler(benchmark::State& state) {
    Menu t;
    RUK_Menu& m = *t.menu();
    for (auto _ : state) {
        m.frame();
        benchmark::DoNotOptimize(m.isFullInventory);
    }
}
BENCHMARK(MenuFrame_Handler)->Repetitions(5)->ReportAggregatesOnly(true);

void MenuFrame_Step(benchmark::State& state) {
    Menu t;
    const engine::Input input;
    for (auto _ : state) t.world.step(input, kFrame);
}
BENCHMARK(MenuFrame_Step)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
