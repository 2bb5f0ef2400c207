#pragma once
// The translation report of `triad content check`: every word key in both languages (a text
// missing or empty, or a Spanish text the same as the English, is a warning: the game shows
// "empty" and goes on), and every
// label of the game's screens whose text, drawn in the real font at the label's size with the
// renderer's own layout, does not fit its rectangle in English or in Spanish (an error naming
// the screen, the window and the label).
#include <string>
#include <vector>

#include "state/catalogue/Catalogue.h"

namespace tools {

struct Report {
    std::vector<std::string> errors, warnings;
};

// The word keys of `dir`/words.json, read on their own so that every gap is listed, not only
// the first the loader stops at.
Report wordReport(const std::string& dir);

// The battle (level 0, party 1, 2, 3) and the menu, each started in English and in Spanish on a
// 1080x1920 screen, and every label with a text measured. Throws std::runtime_error when no
// renderer can be made.
Report fitReport(const Catalogue& catalogue);

}  // namespace tools
