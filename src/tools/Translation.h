#pragma once
// The translation report of `triad content check`, beside the catalogue's own check (which
// finds the words with no text): the Spanish texts that are the English ones, and every label
// of the game's screens whose text, drawn in the real font at the label's size with the
// renderer's own layout, does not fit its rectangle in English or in Spanish.
#include <string>
#include <vector>

#include "state/catalogue/Catalogue.h"

namespace tools {

// The words of `dir`/words.json whose Spanish text is the English one, one line each naming
// the word. Names may rightly be so, hence only warnings.
std::vector<std::string> untranslatedWords(const std::string& dir);

// The battle (level 0, the first three heroes) and the menu, each started in English and in
// Spanish on a 1080x1920 screen, and every label with a text measured: one line per label that
// does not fit, naming the screen, the window and the label. Throws std::runtime_error when no
// renderer can be made.
std::vector<std::string> fitReport(const Catalogue& catalogue);

}  // namespace tools
