// Any bytes must either load as a DatosAGuardar or be refused with a SaveError; nothing else
// (a crash, a hang, an out-of-bounds read, another exception) is allowed. A graph that loads
// must also write and load back to the same values, and go through what shows a save: the
// game master's dump section and `save show`, whose JSON must be text that parses again (the
// reader lets no string through that is not UTF-8).
#include <cstdint>
#include <cstdlib>
#include <span>

#include <nlohmann/json.hpp>

#include "state/RUK_GameMaster.h"
#include "state/save/Nrbf.h"
#include "state/save/SaveTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DatosAGuardar d;
    try {
        d = readDatosAGuardar(std::span<const uint8_t>(data, size));
    } catch (const SaveError&) {
        return 0;
    }
    if (!(readDatosAGuardar(writeDatosAGuardar(d)) == d)) std::abort();

    RUK_GameMaster gm;
    gm.coins = d.gold;
    gm.gem = d.perlas;
    gm.inventory = d.inventory;
    gm.artifacts = d.artifacts;
    gm.charData = d.charData;
    gm.isDisponible = d.isDisponible;
    nlohmann::json section;
    gm.dumpFields(section);
    // Strict: a string that is not UTF-8 throws here, and that is a fault of the reader.
    const std::string dumped = section.dump();
    if (nlohmann::json::parse(dumped)["charData"].size() != d.charData.size()) std::abort();
    if (nlohmann::json::parse(saveToJson(d))["gold"] != d.gold) std::abort();
    return 0;
}
