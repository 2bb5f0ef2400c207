#pragma once
// `triad content check [DIR]`: the catalogue's own check and the translation report, one line
// per fault, then a count.
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/Campaign.h"

namespace tools {

// Writes "error: ..." lines (what stops the game, a word with no text, a label whose text does
// not fit), then "warning: ..." lines (a Spanish text that is the English one), then
// "<dir>: N errors, M warnings". The labels are measured only when the catalogue loads. The
// status is 1 when there is an error, 0 otherwise.
int contentCheck(const std::string& dir, std::ostream& out);

// With `seeds` > 0, also plays that many campaigns of the default player (in `jobs` worker
// processes) and warns for every level whose stored recommendedLevel lies outside the party
// levels the campaigns won it at (10th to 90th percentile, rounded out).
int contentCheck(const std::string& dir, std::ostream& out, int seeds, int jobs);

// Each level's recommended party level from a campaign report: the median party level at its
// first win, rounded up; 0 for a level no campaign won.
std::vector<int> recommendedLevels(const CampaignReport& report);

}  // namespace tools
