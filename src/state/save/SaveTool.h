#pragma once
// The save tools behind `triad save show [FILE]` and `triad save check FILE`. Both only read
// the file (a damaged one is not copied aside) and return non-zero when it does not load.
#include <iosfwd>
#include <string>

#include "state/Records.h"

// The save as JSON on `out`, members named as in the file.
int saveShow(const std::string& file, std::ostream& out, std::ostream& err);

// One line: "<file>: loads (N heroes, M levels)" on `out`, or "<file>: does not load: <why>"
// on `err`.
int saveCheck(const std::string& file, std::ostream& out, std::ostream& err);

// The JSON text saveShow prints.
std::string saveToJson(const DatosAGuardar& data);
