#pragma once
// `triad content check [DIR]`: the catalogue's own check and the translation report, one line
// per fault, then a count.
#include <iosfwd>
#include <string>

namespace tools {

// Writes "error: ..." lines (what stops the game, a word with no text, a label whose text does
// not fit), then "warning: ..." lines (a Spanish text that is the English one), then
// "<dir>: N errors, M warnings". The labels are measured only when the catalogue loads. The
// status is 1 when there is an error, 0 otherwise.
int contentCheck(const std::string& dir, std::ostream& out);

}  // namespace tools
