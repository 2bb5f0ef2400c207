#pragma once
// The battle scene "MAIN": camera and board, combatant templates, the HUD and its wiring.
#include <string>
#include <vector>

#include "engine/World.h"
#include "state/catalogue/Catalogue.h"

namespace scenes {

// Registers "MAIN" and the battle's templates (tile, one combatant per look, floating texts).
// The catalogue must outlive the world.
void registerBattleScene(engine::World& world, const Catalogue& catalogue);

// Hands a level and a party to the game master as the level select would (indexLevel, the
// level's enemies into enemySelected, the party into heroSelected, a map section). Returns an
// error text naming the bad level or hero, or "" when the battle can be loaded.
std::string prepareBattle(engine::World& world, int level, const std::vector<int>& party);

}  // namespace scenes
