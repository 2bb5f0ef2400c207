// The health bars over the combatants on the board, under every other part of the HUD.
#include <fmt/format.h>

#include "battle/HealthBars.h"
#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

void buildHealthBars(Hud& h) {
    engine::World& w = h.w;
    engine::Object& holder = w.create("healthBars");
    auto& bars = holder.add<HealthBars>();
    bars.battle = &h.battle;
    // The party and a level's enemy slots, with room to spare.
    for (int i = 0; i < 9; ++i) {
        auto& back = image(w, fmt::format("boardHealth_{}", i), &h.canvas,
                           centred({0, 0}, {96, 16}), "", {0.05f, 0.04f, 0.08f, 0.9f});
        back.raycastTarget = false;
        auto& fill = image(w, fmt::format("boardHealthFill_{}", i), &back.object(), scenes::fill(2),
                           "", HealthBars::kHero);
        fill.fillMethod = engine::FillMethod::Horizontal;
        fill.raycastTarget = false;
        auto& mark = image(w, fmt::format("boardHealthMark_{}", i), &back.object(),
                           {{0, 0.5f}, {0, 0.5f}, {-14, 0}, {26, 26}}, "mark_danger");
        mark.raycastTarget = false;
        bars.bars.push_back(&back.object());
        bars.fills.push_back(&fill);
        bars.marks.push_back(&mark.object());
        back.object().setActive(false);
    }
}

}  // namespace scenes::battle
