#pragma once
// The player's own options, in settings.json beside the save (never in the save file, whose
// layout is fixed). Each option has its default here and is read and written in
// PlayerSettings.cpp next to each other; an option the file does not name keeps its default.
//
// Bad input loses nothing: a file that is refused (not a JSON object, larger than a save may
// be, unreadable) is set aside as settings.json.damaged (or .damaged.2 ..., never over an
// earlier copy) before anything is written over it, and every option takes its default; what
// is not a regular file (a named pipe, a device) is refused without being opened; a known option
// with a wrong value takes its default and is named in the warning; options this build does not
// know are kept and written back as they were.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Object.h"
#include "engine/World.h"

struct PlayerSettings {
    // Frames per second at most, for battery: 30 or 60; 0 leaves the game's own rate (and the
    // display's refresh) as the only bounds.
    int frameCap = 0;
    // The name the games service signs the player in with; empty takes the system user's.
    std::string playerName;

    // The battle's aids, switched in the pause window. A new player starts with the two that
    // read the threats (the forecast and the danger zone); a file that names an aid keeps it.
    bool damageForecast = true;  // the damage or heal a picked spell would give
    bool dangerZone = true;      // the tiles the living enemies could strike next turn
    bool turnOrder = false;      // the strip of combatants in turn order
    bool battleLog = false;      // the panel listing who did what to whom
    // Enemy turns and flights at 1, 2 or 4 times the game's own pace (1).
    int battleSpeed = 1;

    // The party of the last level started, slot by slot (0 for an empty slot), which the menu's
    // "last party" button puts back; empty before any. The party itself is never saved.
    std::vector<int32_t> lastParty;
    // The guide through a new game's first battle (level 0). guideSeen: it has been shown
    // (finished, skipped, or its battle ended), so a new game's level 0 no longer shows it.
    // guideReplay: the player asked to see it again; the next level-0 battle shows it whatever
    // the progress, and clears the request.
    bool guideSeen = false;
    bool guideReplay = false;

    // How the game sounds and looks; the defaults are the game's own.
    int musicVolume = 100;       // percent, 0 to 100: 0 plays no music
    int soundVolume = 100;       // percent, 0 to 100: 0 plays no sound
    bool mute = false;           // nothing plays, whatever the volumes
    int textSize = 100;          // percent of every label's font: 100, 125 or 150
    bool reducedMotion = false;  // windows neither grow nor slide, fades are instant

    nlohmann::json unknown = nlohmann::json::object();  // options of other builds, kept
};

// Where the settings live in a data folder ("" is the working folder).
std::string playerSettingsPath(const std::string& dataFolder);

// Reads the settings; a missing file gives the defaults. Every problem found is one line in
// *warnings, naming the file and what was wrong.
PlayerSettings loadPlayerSettings(const std::string& dataFolder,
                                  std::vector<std::string>* warnings);

// Reads the file, makes one change and writes it back, so two parts of the game that keep
// options of their own never write each other's old values.
bool updatePlayerSettings(const std::string& dataFolder,
                          const std::function<void(PlayerSettings&)>& change, std::string* error);
// The same, the file written by a thread of its own (its flush to disk takes milliseconds, far
// more on a busy disk: the first battle's guide remembers it was shown in a frame of play).
// Every read and write of the settings first waits for it, so they see it and follow it; a
// write that fails is not told.
void updatePlayerSettingsLater(const std::string& dataFolder,
                               const std::function<void(PlayerSettings&)>& change);
// Waits until a change handed to that thread is written.
void finishPlayerSettingsWrites();

// Asks for the first-battle guide again at the next level-0 battle (the settings window's
// switch); the caller saves.
inline void replayFirstBattleGuide(PlayerSettings& s) {
    s.guideReplay = true;
}

// Writes them as the save is written (a temporary file, flushed, renamed over the old one).
bool savePlayerSettings(const std::string& dataFolder, const PlayerSettings& settings,
                        std::string* error);

// The battle speed after `speed` in the order a switch goes through them: 1, 2, 4, 1 ...
inline int nextBattleSpeed(int speed) {
    return speed == 1 ? 2 : speed == 2 ? 4 : 1;
}

// What the engine and the front ends take of them (volumes, text size, motion, frame cap).
void applyPlayerSettings(const PlayerSettings& settings, engine::Presentation& out);

// The run's settings, shared by every window that shows them (the settings window, the pause
// window's switches, the battle's aids): on "Game_Master", so they outlive scene changes. Read
// from the file at first use; each change is written and applied at once.
class PlayerOptions : public engine::Component {
public:
    PlayerSettings& settings();
    // Writes the settings beside the save and applies them; `version` moves on. The guide's
    // replay request is written only when this copy changed it: the battle's guide clears it in
    // the file once shown, and an older copy must not ask for it again.
    void changed();
    // Takes the guide's own options from the file (the guide writes them there itself).
    void reread();
    // Moves on at every change, so a view redraws only then.
    int version() const { return m_version; }
    // The options of the world's game master; nullptr when there is none.
    static PlayerOptions* of(engine::World& world);

private:
    PlayerSettings m_settings;
    bool m_guideReplayRead = false;  // guideReplay as last read or written
    bool m_loaded = false;
    int m_version = 0;
};
