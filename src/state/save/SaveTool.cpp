/*
 * Turns a save file into text for a command line: the bytes pass through readSaveBytes and
 * readDatosAGuardar, and the decoded record is printed as JSON or summed up in one line. Results
 * go to `out` and reasons to `err`, so the JSON can be piped on without messages mixed in.
 */
#include "state/save/SaveTool.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <ostream>
#include <vector>

#include "state/save/Nrbf.h"
#include "state/save/SaveFile.h"

namespace {

// Reads and parses; on failure writes the reason on `err` and returns false.
bool load(const std::string& file, DatosAGuardar& data, std::ostream& err) {
    std::vector<uint8_t> bytes;
    std::string error;
    // Not loadSaveFile, which would call keepDamagedCopy on a refused file and so write beside it.
    switch (readSaveBytes(file, bytes, error)) {
        // readSaveBytes leaves `error` empty in this case, so the reason is worded here.
        case ReadResult::NoFile:
            err << file << ": does not load: there is no such file\n";
            return false;
        case ReadResult::Failed:
            err << file << ": does not load: " << error << '\n';
            return false;
        case ReadResult::Read:
            break;
    }
    try {
        data = readDatosAGuardar(bytes);
        return true;
    } catch (const SaveError& e) {
        err << file << ": does not load: " << e.what() << '\n';
        return false;
    }
}

}  // namespace

// ordered_json keeps members in the order listed here; plain json would sort them by name.
nlohmann::ordered_json charaterSaveJson(const CharaterSave& c) {
    return {{"name", c.name},           {"id", c.id},
            {"level", c.level},         {"exp", c.exp},
            {"critical", c.critical},   {"hit", c.hit},
            {"armor", c.armor},         {"stamina", c.stamina},
            {"intellect", c.intellect}, {"skills", c.skills},
            {"buyed", c.buyed}};
}

std::string saveToJson(const DatosAGuardar& d) {
    using nlohmann::ordered_json;
    // Made an array up front: a default value is null, so a save with no heroes would print null
    // instead of [].
    ordered_json heroes = ordered_json::array();
    for (const CharaterSave& c : d.charData) heroes.push_back(charaterSaveJson(c));
    ordered_json j = {{"gold", d.gold},
                      {"perlas", d.perlas},
                      {"inventory", d.inventory},
                      {"artifacts", d.artifacts},
                      {"charData", heroes},
                      {"isDisponible", d.isDisponible},
                      {"languageSelection", d.languageSelection},
                      {"languageSaved", d.languageSaved}};
    // A name from a foreign file need not be valid UTF-8; show it rather than fail.
    return j.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

int saveShow(const std::string& file, std::ostream& out, std::ostream& err) {
    DatosAGuardar data;
    if (!load(file, data, err)) return 1;
    out << saveToJson(data) << '\n';
    return 0;
}

int saveCheck(const std::string& file, std::ostream& out, std::ostream& err) {
    DatosAGuardar data;
    if (!load(file, data, err)) return 1;
    // The counts are the file's own array lengths; the reader does not fit them to the game's
    // slots, so "loads" says nothing about their being the expected size.
    out << fmt::format("{}: loads ({} heroes, {} levels)\n", file, data.charData.size(),
                       data.isDisponible.size());
    return 0;
}
