// The enemy's stats panel under the top bar: name, level and health of the enemy picked or
// acting.
#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

void buildEnemyStats(Hud& h) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    Rect stats{{0.5f, 1}, {0.5f, 1}, {0, -205}, {700, 150}};
    engine::Object& fs =
        image(w, "farmeStats", &h.canvas, stats, "panel", {0.22f, 0.12f, 0.14f, 0.92f}).object();
    ui.farmeStats = &fs;
    ui.textNameStats = &sized(w, "textNameStats", &fs, centred({0, 35}, {680, 70}), 28);
    ui.imageHealthStats =
        &bar(w, "imageHealthStats", &fs, centred({0, -30}, {600, 44}), "bar_health");
    ui.textHealthStats = &sized(w, "textHealthStats", &fs, centred({0, -30}, {600, 44}), 20);
    fs.setActive(false);
}

}  // namespace scenes::battle
