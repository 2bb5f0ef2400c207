#pragma once
// The advertising client of the run, picked by the platform's `services` ("scripted" for tests
// and automation, else the house client), and the building of the house client's full-screen
// panel (services/AdvertPanel.h), which lives on "Game_Master" so an advert shows over
// whichever scene is there.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/World.h"
#include "services/HouseAdsClient.h"
#include "state/catalogue/Catalogue.h"

class RUK_Admob;
class RUK_GameMaster;

namespace scenes {

// What the house client can advertise now, in the player's language: each hero not yet bought
// (in catalogue order), then the first level not yet open.
std::vector<HouseAdvert> houseAdverts(const RUK_GameMaster& gm);

// Gives `admob` the run's client and, for the house client, builds its panel under `master`.
void buildAdverts(engine::World& w, const Catalogue& c, engine::Object& master, RUK_Admob& admob);

// The `ads` script command, which drives the scripted client.
void registerAdsCommand(engine::World& w);

}  // namespace scenes
