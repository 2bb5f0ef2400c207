#pragma once
// The pseudo-locale (`--language pseudo`): every word's text lengthened by a third and its
// letters accented, in both languages, so a new screen can be tried for room and for letters
// outside plain ASCII before it is translated. Rich-text tags are kept as they are.
#include <string>

#include "state/catalogue/Catalogue.h"

namespace tools {

// "Continue" -> "[Çöñtíñüé·]": vowels, n, c and y accented, then brackets and filler that add a
// third to the length (at least the two brackets), so a cut-off end shows.
std::string pseudoText(const std::string& text);

// Replaces the English and the Spanish text of every word with the pseudo text of the English.
void pseudoLocalize(Catalogue& catalogue);

}  // namespace tools
