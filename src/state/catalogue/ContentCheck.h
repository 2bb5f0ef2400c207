#pragma once
// `triad content check [DIR]`: every error and warning of a catalogue, one a line, and a count.
#include <iosfwd>
#include <string>

#include "state/catalogue/Catalogue.h"

// Writes "error: ..." and "warning: ..." lines, then "<dir>: N errors, M warnings". The status
// is 1 when there is an error, 0 otherwise (warnings let the game run).
int contentCheck(const std::string& dir, std::ostream& out);

// The lines contentCheck writes for a report, without the count.
std::string reportLines(const ContentReport& report);
