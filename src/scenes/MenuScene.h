#pragma once
// The menu scene "MENU": the game master (with the advertising controller and the games-service
// client), the menu camera and the party's places, every window, and their wiring.
#include "engine/World.h"
#include "state/catalogue/Catalogue.h"

namespace scenes {

// Registers "MENU" and the menu's templates (the heroes' models, the floating text). The
// catalogue must outlive the world.
void registerMenuScene(engine::World& world, const Catalogue& catalogue);

}  // namespace scenes
