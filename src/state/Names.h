#pragma once
// The texts a player sees as they are in every language: names, and the few signs drawn with
// letters. Every other text on a screen comes from the words (content/words.json), and the
// translation checks hold the screens to that.
#include <string>
#include <vector>

#include "state/catalogue/Catalogue.h"

namespace names {

// The game's title, on the menu's first start.
inline constexpr const char* kGameTitle = "Triad Tactics";

// The words rightly the same in English and Spanish: monsters' names, and the seconds' symbol.
const std::vector<std::string>& sameWords();

// Every name a screen may show unchanged: the heroes' names, the game's title, and
// `playerName`, the name the games service signs the player in with.
std::vector<std::string> shownNames(const Catalogue& catalogue, const std::string& playerName);

// Labels that are a sign, whole: a window's close cross "X", the pause bars "II", the info
// button's "i", the battle log's arrow "v".
const std::vector<std::string>& signs();

}  // namespace names
