#pragma once
// What the simulator and replays share: a world with the game's scenes and a started game
// master holding a new game's progress, ready for the battle scene; the progress as JSON and
// back; and the battle's components once it is loaded.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/World.h"
#include "state/catalogue/Catalogue.h"

class RUK_Battle;
class RUK_GameMaster;
class RUK_Level;

namespace tools {

enum class Files { Untouched, DataFolder };

// Registers the game's scenes, builds the game master as the menu would and runs frames of
// `dt` until its default progress is in place. With Files::Untouched the game master neither
// reads nor writes a save file; with Files::DataFolder it uses world.platform.dataFolder as
// the game does (a replay points it at a folder of its own). `services` picks the service
// clients as --services does; the tools' own battles reach none ("scripted": no profile is
// written, no house advert loads), and a replay takes the kind its battle was recorded with.
RUK_GameMaster& startGameMaster(engine::World& world, const Catalogue& catalogue, float dt,
                                Files files, const std::string& services = "scripted");
// The --services value under which a battle's recorded advertising client runs again.
std::string servicesOf(const nlohmann::json& progress);

RUK_GameMaster* findGameMaster(const engine::World& world);
RUK_Battle* findBattle(const engine::World& world);
RUK_Level* findLevel(const engine::World& world);

// Every public field of the game master that is not catalogue: the progress, the values
// handed between menu and battle, the language and the experience table. The two functions
// read and write the same fields in the same order.
nlohmann::ordered_json progressJson(const RUK_GameMaster& gm);
// Throws std::runtime_error naming the field that is missing or of the wrong kind.
void applyProgress(RUK_GameMaster& gm, const nlohmann::json& j);

}  // namespace tools
