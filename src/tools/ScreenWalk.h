#pragma once
// The game's screens, each built in a world of its own and taken through what changes its
// texts. The translation report measures every label at each state a walk reaches; the
// pseudo-locale check reads every text there. A new screen is one more row of screenWalks()
// with its visit function (docs in notes on the words: how to add one).
#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "state/Records.h"
#include "state/catalogue/Catalogue.h"

namespace tools {

// Called at each state a walk reaches, with what the walk just did ("the shop's purchase of
// item 3 refused"), so a report can say where it saw a text.
using Look = std::function<void(const std::string& state)>;

struct ScreenWalk {
    const char* scene;  // the scene it shows, as the reports name it: "MAIN", "MENU"
    // Builds the screen in `world` (its game master started) and takes it through its states,
    // calling `look` at each; returns "" or why it cannot be shown.
    std::string (*visit)(engine::World& world, const Catalogue& catalogue, const Look& look);
    const char* services = "scripted";  // as --services: "scripted" or "local"
};

// Every walk, in the order the reports list them.
const std::vector<ScreenWalk>& screenWalks();

// Starts the game master of `walk` in `world` on a `w`x`h` screen with its data folder in
// `folder` (made if missing), as a player who chose `language` at the first start.
void startWalk(engine::World& world, const Catalogue& catalogue, const ScreenWalk& walk,
               Language language, int w, int h, const std::string& folder);

// Runs the world for `seconds` of game time at 60 frames a second.
void playFor(engine::World& world, float seconds);

// The window or canvas an object belongs to: its nearest ancestor that opens and closes (has
// an animator), or the canvas it is drawn on.
std::string windowOf(const engine::Object& o);

}  // namespace tools
