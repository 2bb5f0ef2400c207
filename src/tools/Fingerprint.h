#pragma once
// A catalogue's fingerprint: a hash of every JSON file of its folder, and one per file, so a
// replay can tell which file changed since it was recorded.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace tools {

struct Fingerprint {
    std::string whole;                         // 16 hex digits over every file below
    std::map<std::string, std::string> files;  // file name -> 16 hex digits of its bytes

    nlohmann::ordered_json toJson() const;
    // Throws std::runtime_error naming what is missing or malformed.
    static Fingerprint fromJson(const nlohmann::json& j);
};

// The JSON files directly in `dir`. Throws std::runtime_error when the folder cannot be read.
Fingerprint fingerprintCatalogue(const std::string& dir);

// "" when the two agree; otherwise what differs, file by file: "enemies.json differs,
// words.json is new".
std::string fingerprintDifference(const Fingerprint& recorded, const Fingerprint& now);

}  // namespace tools
