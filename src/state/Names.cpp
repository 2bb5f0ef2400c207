/*
 * Supplies the texts that stay the same in every language: two fixed lists, each built on its
 * first call, and one gathered afresh from the catalogue.
 */
#include "state/Names.h"

namespace names {

const std::vector<std::string>& sameWords() {
    static const std::vector<std::string> words = {"ENEMY_105", "ENEMY_127", "TXT_SECONDS"};
    return words;
}

std::vector<std::string> shownNames(const Catalogue& catalogue, const std::string& playerName) {
    std::vector<std::string> out = {kGameTitle};
    for (const RUK_Hero& h : catalogue.charList) out.push_back(h.heroName);
    // An empty name adds no entry.
    if (!playerName.empty()) out.push_back(playerName);
    return out;
}

const std::vector<std::string>& signs() {
    static const std::vector<std::string> s = {"X", "II", "i", "v"};
    return s;
}

}  // namespace names
