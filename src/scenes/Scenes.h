#pragma once
// The game's scenes: "SPLASH" (the first), "MENU" (carries "Game_Master") and the developers'
// "GALLERY" of the catalogue's pictures.
#include <vector>

#include "engine/World.h"
#include "state/catalogue/Catalogue.h"

namespace scenes {

// The catalogue must outlive the world: scenes copy from it each time they are built.
void registerScenes(engine::World& world, const Catalogue& catalogue);

// "BATTLE": the game master with the player's progress, then straight into the battle of
// `level` with `party`, as the level select would do it. A development entry (--battle).
void registerBattleLaunch(engine::World& world, const Catalogue& catalogue, int level,
                          std::vector<int> party);

// The object "Game_Master" with its components, as the menu scene carries it.
engine::Object& buildGameMaster(engine::World& world, const Catalogue& catalogue);

}  // namespace scenes
