/*
 * Hashes the JSON files of a catalogue folder and names the files in which two such fingerprints
 * differ. fingerprintCatalogue hashes each file's bytes, then hashes the sorted list of names and
 * digests into one value, so a renamed file changes the whole as well. toJson and fromJson carry
 * the result through a replay, and fingerprintDifference compares the recorded one with a fresh
 * one.
 */
#include "tools/Fingerprint.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

namespace tools {

namespace fs = std::filesystem;

namespace {

// FNV-1a, 64 bits: a change check, not a defence against forgery.
uint64_t fnv(const std::string& bytes, uint64_t h = 0xcbf29ce484222325ull) {
    // The bytes are taken as unsigned: as a signed char, 0xE9 would be widened with ones and flip
    // the upper bits of h too. The multiplication wraps modulo 2^64, as the hash intends.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Padded with zeros to a fixed width: 255 becomes 00000000000000ff.
std::string hex(uint64_t v) {
    return fmt::format("{:016x}", v);
}

}  // namespace

Fingerprint fingerprintCatalogue(const std::string& dir) {
    Fingerprint f;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) throw std::runtime_error(fmt::format("{}: cannot be read: {}", dir, ec.message()));
    // The directory gives its entries in no fixed order; the map sorts them by name, which keeps
    // the whole hash independent of that order.
    for (const auto& entry : it) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // An empty file sets the fail bit of `bytes`, not of `in`, so it passes and gets the
        // hash's starting value as its digest.
        if (!in) throw std::runtime_error(fmt::format("{}: cannot be read", entry.path().string()));
        f.files[entry.path().filename().string()] = hex(fnv(bytes.str()));
    }
    uint64_t h = 0xcbf29ce484222325ull;
    // The separators keep a name from running into its digest, or one entry into the next.
    for (const auto& [name, digest] : f.files) h = fnv(name + '\0' + digest + '\n', h);
    f.whole = hex(h);
    return f;
}

std::string fingerprintDifference(const Fingerprint& recorded, const Fingerprint& now) {
    if (recorded.whole == now.whole && recorded.files == now.files) return "";
    std::vector<std::string> parts;
    for (const auto& [name, digest] : recorded.files) {
        auto it = now.files.find(name);
        if (it == now.files.end())
            parts.push_back(name + " is missing");
        else if (it->second != digest)
            parts.push_back(name + " differs");
    }
    for (const auto& [name, digest] : now.files)
        if (!recorded.files.count(name)) parts.push_back(name + " is new");
    // Reached when the file lists agree but the whole values do not, which a fingerprint read from
    // JSON can bring about, since fromJson does not recompute the whole.
    if (parts.empty()) return "the fingerprint differs";
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
    return out;
}

nlohmann::ordered_json Fingerprint::toJson() const {
    // The empty object is spelled out so that a folder without JSON files still writes {} for
    // "files", which fromJson insists on.
    nlohmann::ordered_json j = {{"fingerprint", whole},
                                {"files", nlohmann::ordered_json::object()}};
    for (const auto& [name, digest] : files) j["files"][name] = digest;
    return j;
}

// Checks the shape only, not the length or digits of a hash. Other keys are ignored, which lets
// the recorder put "dir" beside these two.
Fingerprint Fingerprint::fromJson(const nlohmann::json& j) {
    Fingerprint f;
    if (!j.is_object() || !j.contains("fingerprint") || !j["fingerprint"].is_string() ||
        !j.contains("files") || !j["files"].is_object())
        throw std::runtime_error("catalogue: wants \"fingerprint\" and \"files\"");
    f.whole = j["fingerprint"].get<std::string>();
    for (const auto& [name, digest] : j["files"].items()) {
        if (!digest.is_string())
            throw std::runtime_error(fmt::format("catalogue: files: \"{}\" is not a text", name));
        f.files[name] = digest.get<std::string>();
    }
    return f;
}

}  // namespace tools
