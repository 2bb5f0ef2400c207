#pragma once
// The save tools behind `triad save show [FILE]` and `triad save check FILE`. Both only read
// the file (a damaged one is not copied aside) and return non-zero when it does not load.
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "state/Records.h"

// One hero's progress record, members named and ordered as in the file.
nlohmann::ordered_json charaterSaveJson(const CharaterSave& c);

// The save as JSON on `out`, members named as in the file.
int saveShow(const std::string& file, std::ostream& out, std::ostream& err);

// One line: "<file>: loads (N heroes, M levels)" on `out`, or "<file>: does not load: <why>"
// on `err`.
int saveCheck(const std::string& file, std::ostream& out, std::ostream& err);

// The JSON text saveShow prints.
std::string saveToJson(const DatosAGuardar& data);
