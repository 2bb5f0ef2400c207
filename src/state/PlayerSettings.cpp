#include "state/PlayerSettings.h"

#include <fmt/format.h>

#include <climits>
#include <cstdio>

#include "state/save/SaveFile.h"

namespace {

constexpr const char* kFrameCap = "frameCap";
constexpr const char* kBattleSpeed = "battleSpeed";

// The on/off options, each with its field.
struct Switch {
    const char* key;
    bool PlayerSettings::*field;
};
constexpr Switch kSwitches[] = {{"damageForecast", &PlayerSettings::damageForecast},
                                {"dangerZone", &PlayerSettings::dangerZone},
                                {"turnOrder", &PlayerSettings::turnOrder},
                                {"battleLog", &PlayerSettings::battleLog}};

const Switch* switchNamed(const std::string& key) {
    for (const Switch& k : kSwitches)
        if (key == k.key) return &k;
    return nullptr;
}
constexpr const char* kPlayerName = "playerName";
constexpr const char* kLastParty = "lastParty";

// Three hero ids, 0 for an empty slot.
bool isParty(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 3) return false;
    for (const auto& id : v)
        if (!id.is_number_integer() || id.get<int64_t>() < 0 || id.get<int64_t>() > INT32_MAX)
            return false;
    return true;
}

}  // namespace

std::string playerSettingsPath(const std::string& dataFolder) {
    return (dataFolder.empty() ? std::string(".") : dataFolder) + "/settings.json";
}

PlayerSettings loadPlayerSettings(const std::string& dataFolder,
                                  std::vector<std::string>* warnings) {
    PlayerSettings s;
    const std::string path = playerSettingsPath(dataFolder);
    auto warn = [&](std::string line) {
        if (warnings) warnings->push_back(std::move(line));
    };
    std::vector<uint8_t> bytes;
    std::string error;
    switch (readSaveBytes(path, bytes, error)) {
        case ReadResult::NoFile:
            return s;
        case ReadResult::Failed: {
            // Too large or unreadable: kept, or the first write of the defaults replaces it.
            const std::string kept = setAside(path, nullptr);
            warn(fmt::format("settings: {}; {}using the defaults", error,
                             kept.empty() ? "" : kept + ", "));
            return s;
        }
        case ReadResult::Read:
            break;
    }
    nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        std::string why = j.is_discarded() ? "is not JSON" : "is not a JSON object";
        const std::string kept = setAside(path, &bytes);
        warn(fmt::format("settings: {} {}; {}using the defaults", path, why,
                         kept.empty() ? "" : kept + ", "));
        return s;
    }
    for (auto& [key, value] : j.items()) {
        if (key == kFrameCap) {
            if (value.is_number_integer() &&
                (value.get<int64_t>() == 0 || value.get<int64_t>() == 30 ||
                 value.get<int64_t>() == 60))
                s.frameCap = value.get<int>();
            else
                warn(fmt::format("settings: {}: {} must be 0, 30 or 60, not {}; using {}", path,
                                 key, value.dump(), s.frameCap));
        } else if (key == kBattleSpeed) {
            if (value.is_number_integer() &&
                (value.get<int64_t>() == 1 || value.get<int64_t>() == 2 ||
                 value.get<int64_t>() == 4))
                s.battleSpeed = value.get<int>();
            else
                warn(fmt::format("settings: {}: {} must be 1, 2 or 4, not {}; using {}", path, key,
                                 value.dump(), s.battleSpeed));
        } else if (const Switch* k = switchNamed(key)) {
            if (value.is_boolean())
                s.*(k->field) = value.get<bool>();
            else
                warn(fmt::format("settings: {}: {} must be true or false, not {}; using {}", path,
                                 key, value.dump(), s.*(k->field)));
        } else if (key == kPlayerName) {
            if (value.is_string())
                s.playerName = value.get<std::string>();
            else
                warn(fmt::format("settings: {}: {} must be text, not {}; using the system's name",
                                 path, key, value.dump()));
        } else if (key == kLastParty) {
            if (isParty(value))
                s.lastParty = value.get<std::vector<int32_t>>();
            else
                warn(
                    fmt::format("settings: {}: {} must be three hero ids (0 for an empty slot), "
                                "not {}; no last party",
                                path, key, value.dump()));
        } else {
            s.unknown[key] = value;
        }
    }
    return s;
}

bool savePlayerSettings(const std::string& dataFolder, const PlayerSettings& s,
                        std::string* error) {
    nlohmann::json j = s.unknown.is_object() ? s.unknown : nlohmann::json::object();
    j[kFrameCap] = s.frameCap;
    j[kBattleSpeed] = s.battleSpeed;
    for (const Switch& k : kSwitches) j[k.key] = s.*(k.field);
    j[kPlayerName] = s.playerName;
    if (!s.lastParty.empty()) j[kLastParty] = s.lastParty;
    std::string text = j.dump(2) + "\n";
    return writeSaveAtomically(playerSettingsPath(dataFolder),
                               std::vector<uint8_t>(text.begin(), text.end()), error);
}
