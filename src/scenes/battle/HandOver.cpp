// The level hand-over: what the level select writes into the game master before "MAIN" loads.
#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "scenes/BattleScene.h"
#include "state/RUK_GameMaster.h"

namespace scenes {

std::string prepareBattle(engine::World& world, int level, const std::vector<int>& party) {
    engine::Object* o = world.findAny("Game_Master");
    RUK_GameMaster* gm = o ? o->get<RUK_GameMaster>() : nullptr;
    if (!gm) return "the game master is not there yet";
    if (level < 0 || size_t(level) >= gm->levelsData.size())
        return fmt::format("level {} does not exist: levels are 0 to {}", level,
                           int(gm->levelsData.size()) - 1);
    if (party.size() != gm->heroSelected.size())
        return fmt::format("the party needs {} heroes, {} given", gm->heroSelected.size(),
                           party.size());
    std::set<int> seen;
    for (int h : party) {
        if (h < 1 || h > 99 || gm->getPositionCharListByID(h) < 0)
            return fmt::format("hero {} is not in the catalogue", h);
        if (!seen.insert(h).second) return fmt::format("hero {} is twice in the party", h);
    }
    gm->indexLevel = level;
    const auto& enemies = gm->levelsData[size_t(level)].enemies;
    for (size_t k = 0; k < gm->enemySelected.size(); ++k)
        gm->enemySelected[k] = k < enemies.size() ? enemies[k] : 0;
    for (size_t i = 0; i < party.size(); ++i) gm->heroSelected[i] = party[i];
    // The menu shows whichever map section the player browsed last; here the levels are spread
    // evenly over the sections.
    size_t sections = gm->levelInfo.size();
    gm->indexLevelBloque =
        sections ? int(std::min(sections - 1, size_t(level) * sections / gm->levelsData.size()))
                 : 0;
    return "";
}

}  // namespace scenes
