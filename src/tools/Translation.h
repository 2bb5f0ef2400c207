#pragma once
// The translation report of `triad content check`, beside the catalogue's own check (which
// finds the words with no text): the Spanish texts that are the English ones, and every label
// of the game's screens whose text, drawn in the real font at the label's size with the
// renderer's own layout, does not fit its rectangle in English or in Spanish, or is drawn
// smaller than 11 px on a small phone's screen.
#include <string>
#include <vector>

#include "state/catalogue/Catalogue.h"

namespace tools {

// The words of `dir`/words.json whose Spanish text is the English one, one line each naming
// the word. Names may rightly be so, hence only warnings, and none for the words that
// names::sameWords() lists.
std::vector<std::string> untranslatedWords(const std::string& dir);

// The small phone's screen, where every text must still be drawn at the renderer's least size.
constexpr int kSmallScreenW = 360, kSmallScreenH = 640;

// Every walk of screenWalks(), in English and in Spanish at 1080x1920 and 540x960, every label
// with a text measured at each state: one line per label that does not fit, naming the screen,
// the window and the label; and at kSmallScreenW x kSmallScreenH one line per label drawn
// under the least text size (11 px), since its rectangle has no room for that size. Throws
// std::runtime_error when no renderer can be made.
std::vector<std::string> fitReport(const Catalogue& catalogue);

// What of `text` stands outside the pseudo-locale's brackets and is not a figure, a sign or
// one of `names`: letters written in the code ("" when there are none). Rich-text tags are
// left out.
std::string pseudoLeak(const std::string& text, const std::vector<std::string>& names);

// Every screen of screenWalks() in the pseudo-locale made from `catalogue`, at each state of
// its walk: one line per label whose text holds letters outside the brackets that are no
// name (names::shownNames), naming the screen, the window, the state and the label.
std::vector<std::string> pseudoReport(const Catalogue& catalogue);

}  // namespace tools
