/*
 * Reads, checks, writes and applies the player's options. Loading starts from the defaults and
 * overwrites an option only with a value that passes its check, so a caller gets usable settings
 * whatever the file holds. Writing goes through writeSettingsFile, either on the calling thread or
 * on one background thread held in a single shared slot; loads and saves first wait for that slot,
 * which keeps the changes in order. PlayerOptions holds the run's copy and, at each change, merges
 * it into a fresh read of the file before saving and applying it.
 */
#include "state/PlayerSettings.h"

#include <fmt/format.h>

#include <climits>
#include <cstdio>
#include <mutex>
#include <thread>

#include "state/save/SaveFile.h"

namespace {

constexpr const char* kFrameCap = "frameCap";
constexpr const char* kBattleSpeed = "battleSpeed";
constexpr const char* kTextSize = "textSize";

// The whole numbers from a range, each with its field.
struct Percent {
    const char* key;
    // A pointer to member, so one row serves the loader and the writer on whichever PlayerSettings
    // they hold.
    int PlayerSettings::*field;
};
// A row added here is read, range-checked and written with no further code, but
// PlayerOptions::changed() names its fields one by one and needs a line too.
constexpr Percent kPercents[] = {{"musicVolume", &PlayerSettings::musicVolume},
                                 {"soundVolume", &PlayerSettings::soundVolume}};

// Null means the key is not in the table, which sends the loader on to its next test.
const Percent* percentNamed(const std::string& key) {
    for (const Percent& k : kPercents)
        if (key == k.key) return &k;
    return nullptr;
}

// The on/off options, each with its field.
struct Switch {
    const char* key;
    bool PlayerSettings::*field;
};
// As with the percentages, a row covers reading and writing, while changed() copies its switches
// by name.
constexpr Switch kSwitches[] = {{"damageForecast", &PlayerSettings::damageForecast},
                                {"dangerZone", &PlayerSettings::dangerZone},
                                {"turnOrder", &PlayerSettings::turnOrder},
                                {"battleLog", &PlayerSettings::battleLog},
                                {"mute", &PlayerSettings::mute},
                                {"reducedMotion", &PlayerSettings::reducedMotion},
                                {"guideSeen", &PlayerSettings::guideSeen},
                                {"guideReplay", &PlayerSettings::guideReplay}};

const Switch* switchNamed(const std::string& key) {
    for (const Switch& k : kSwitches)
        if (key == k.key) return &k;
    return nullptr;
}
constexpr const char* kPlayerName = "playerName";
constexpr const char* kLastParty = "lastParty";

// Three hero ids, 0 for an empty slot.
bool isParty(const nlohmann::json& v) {
    // An empty array is refused as well: "no party yet" is told by leaving the key out.
    if (!v.is_array() || v.size() != 3) return false;
    // The upper bound is there because the ids are then stored as int32_t. Repeated ids and three
    // zeros pass.
    for (const auto& id : v)
        if (!id.is_number_integer() || id.get<int64_t>() < 0 || id.get<int64_t>() > INT32_MAX)
            return false;
    return true;
}

}  // namespace

namespace {

// The one change being written off the frame, if any; the process waits for it at its end.
struct LaterWrite {
    std::mutex m;
    std::thread t;
    ~LaterWrite() {
        // Destroying a std::thread that is still joinable ends the program, so the last write is
        // joined here.
        if (t.joinable()) t.join();
    }
};
LaterWrite& laterWrite() {
    static LaterWrite w;
    return w;
}

// Declared early for the background thread. It does not wait for a pending write; its callers do
// that first. The thread must call this and not savePlayerSettings(), which would wait for the
// very thread it runs on.
bool writeSettingsFile(const std::string& dataFolder, const PlayerSettings& s,
                       std::string* error);

}  // namespace

void finishPlayerSettingsWrites() {
    LaterWrite& w = laterWrite();
    // Held through the join, so two callers never join the same thread.
    std::lock_guard<std::mutex> lock(w.m);
    if (w.t.joinable()) w.t.join();
}

std::string playerSettingsPath(const std::string& dataFolder) {
    return (dataFolder.empty() ? std::string(".") : dataFolder) + "/settings.json";
}

PlayerSettings loadPlayerSettings(const std::string& dataFolder,
                                  std::vector<std::string>* warnings) {
    // Without this wait the read could return the file as it was before a change already handed
    // over.
    finishPlayerSettingsWrites();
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
        // No bytes were read, so none are passed on. When setAside returns an empty text, the
        // warning leaves that clause out.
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
    // The last argument turns exceptions off: bad text, an empty file included, gives a discarded
    // value that the next test catches.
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
            // Compared as 64 bits before narrowing: 4294967326 would become 30 as a 32-bit int and
            // pass.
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
        } else if (key == kTextSize) {
            if (value.is_number_integer() &&
                (value.get<int64_t>() == 100 || value.get<int64_t>() == 125 ||
                 value.get<int64_t>() == 150))
                s.textSize = value.get<int>();
            else
                warn(fmt::format("settings: {}: {} must be 100, 125 or 150, not {}; using {}", path,
                                 key, value.dump(), s.textSize));
        } else if (const Percent* p = percentNamed(key)) {
            if (value.is_number_integer() && value.get<int64_t>() >= 0 &&
                value.get<int64_t>() <= 100)
                s.*(p->field) = value.get<int>();
            else
                warn(
                    fmt::format("settings: {}: {} must be a whole number from 0 to 100, not {}; "
                                "using {}",
                                path, key, value.dump(), s.*(p->field)));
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
            // Kept untouched and without a warning; writeSettingsFile starts from these.
            s.unknown[key] = value;
        }
    }
    return s;
}

bool savePlayerSettings(const std::string& dataFolder, const PlayerSettings& s,
                        std::string* error) {
    finishPlayerSettingsWrites();
    return writeSettingsFile(dataFolder, s, error);
}

namespace {

bool writeSettingsFile(const std::string& dataFolder, const PlayerSettings& s,
                       std::string* error) {
    // The unknown options go in first, so a known key set below wins over one of the same name.
    nlohmann::json j = s.unknown.is_object() ? s.unknown : nlohmann::json::object();
    j[kFrameCap] = s.frameCap;
    j[kBattleSpeed] = s.battleSpeed;
    for (const Percent& k : kPercents) j[k.key] = s.*(k.field);
    j[kTextSize] = s.textSize;
    for (const Switch& k : kSwitches) j[k.key] = s.*(k.field);
    j[kPlayerName] = s.playerName;
    // An empty list is left out because the loader accepts exactly three ids and would warn about
    // it at every start.
    if (!s.lastParty.empty()) j[kLastParty] = s.lastParty;
    std::string text = j.dump(2) + "\n";
    return writeSaveAtomically(playerSettingsPath(dataFolder),
                               std::vector<uint8_t>(text.begin(), text.end()), error);
}

}  // namespace

void applyPlayerSettings(const PlayerSettings& s, engine::Presentation& out) {
    // Percentages become factors: 75 gives 0.75, and a text size of 125 gives 1.25.
    out.musicVolume = float(s.musicVolume) / 100;
    out.soundVolume = float(s.soundVolume) / 100;
    out.mute = s.mute;
    out.textScale = float(s.textSize) / 100;
    out.reducedMotion = s.reducedMotion;
    out.frameCap = s.frameCap;
}

PlayerSettings& PlayerOptions::settings() {
    if (!m_loaded) {
        // The program read the file at its start and told what was wrong with it; what is
        // left to read is what it found, or the defaults it set in place of a refused file.
        m_settings = loadPlayerSettings(world().platform.dataFolder, nullptr);
        // Remembered so that changed() can tell a request made through this copy from one that was
        // merely read.
        m_guideReplayRead = m_settings.guideReplay;
        m_loaded = true;
        applyPlayerSettings(m_settings, world().presentation);
    }
    return m_settings;
}

void PlayerOptions::changed() {
    // Written over what the file holds now: other parts of the game (the first battle's guide)
    // keep options of their own in it, which this copy may not have seen change.
    const std::string& folder = world().platform.dataFolder;
    PlayerSettings now = loadPlayerSettings(folder, nullptr);
    // A reference into m_settings, so everything needed from it is copied before the move below
    // replaces it.
    const PlayerSettings& mine = settings();
    now.frameCap = mine.frameCap;
    now.damageForecast = mine.damageForecast;
    now.dangerZone = mine.dangerZone;
    now.turnOrder = mine.turnOrder;
    now.battleLog = mine.battleLog;
    now.battleSpeed = mine.battleSpeed;
    now.musicVolume = mine.musicVolume;
    now.soundVolume = mine.soundVolume;
    now.mute = mine.mute;
    now.textSize = mine.textSize;
    now.reducedMotion = mine.reducedMotion;
    // Say this copy read true and the battle's guide has since cleared the file to false: the two
    // values here are equal, so the file's false stands. Had the player just switched it on, false
    // would have become true here and be written.
    if (mine.guideReplay != m_guideReplayRead) now.guideReplay = mine.guideReplay;
    m_settings = std::move(now);
    m_guideReplayRead = m_settings.guideReplay;
    std::string error;
    // A failed write is only logged; the new options still apply for this run.
    if (!savePlayerSettings(folder, m_settings, &error)) world().log.write("settings: " + error);
    applyPlayerSettings(m_settings, world().presentation);
    // Stepped last, so a view that sees the new number finds the merged settings in place.
    ++m_version;
}

void PlayerOptions::reread() {
    const PlayerSettings now = loadPlayerSettings(world().platform.dataFolder, nullptr);
    PlayerSettings& mine = settings();
    mine.guideSeen = now.guideSeen;
    mine.guideReplay = now.guideReplay;
    // Brought level with the file, or the next changed() would take the difference for a choice of
    // the player's. Nothing is written here and the version stays as it was.
    m_guideReplayRead = now.guideReplay;
}

PlayerOptions* PlayerOptions::of(engine::World& world) {
    engine::Object* o = world.find("Game_Master");
    return o ? o->get<PlayerOptions>() : nullptr;
}

bool updatePlayerSettings(const std::string& dataFolder,
                          const std::function<void(PlayerSettings&)>& change, std::string* error) {
    // Warnings are dropped, and a known option with a refused value is written back as its
    // default.
    PlayerSettings s = loadPlayerSettings(dataFolder, nullptr);
    change(s);
    return savePlayerSettings(dataFolder, s, error);
}

void updatePlayerSettingsLater(const std::string& dataFolder,
                               const std::function<void(PlayerSettings&)>& change) {
    // The change runs here on the caller's thread; only the file writing moves to the other one.
    PlayerSettings s = loadPlayerSettings(dataFolder, nullptr);  // after the one before
    change(s);
#ifdef __EMSCRIPTEN__
    writeSettingsFile(dataFolder, s, nullptr);  // no threads in the page
#else
    LaterWrite& w = laterWrite();
    std::lock_guard<std::mutex> lock(w.m);
    // Assigning over a joinable std::thread ends the program, so the slot is emptied first.
    if (w.t.joinable()) w.t.join();
    // Folder and settings are captured by value because the thread outlives this call.
    w.t = std::thread([dataFolder, s] { writeSettingsFile(dataFolder, s, nullptr); });
#endif
}
