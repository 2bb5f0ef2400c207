#pragma once
// The catalogue: every authored record, the template looks and the scene settings, read from a
// content directory and checked once at start-up. After loadCatalogue returns, everything in it
// is consistent (ids in range and unique, references resolve, files exist), so the game can
// index without checking again.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "state/Records.h"
#include "state/catalogue/Settings.h"

// How a template object looks and sounds. Records name templates (a hero's `hero` and
// `heroPlayable`, a spell's `spellOBJ`); the scene builders turn a look into an object.
struct PrefabLook {
    enum class Kind { combatant, menuModel, projectile, shield, heal, blow, explosion };

    SpriteRef sprite;
    Kind kind = Kind::combatant;
    float scale = 1;
    float tint[4] = {1, 1, 1, 1};
    ClipRef
        sound;  // combatant: its hit sound (deathClip); effects: the sound they play; may be empty
    // combatant only
    float timerSpellReturn = 0.8f;
    float timerHitAnimation = 0.6f;
    float speed = 3.5f;  // combatant: walking speed; projectile: flight speed
    // projectile only
    PrefabRef explosion;
    float heightEplotion = 0.7f;
    float timerExplotion = 1;
};

struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Catalogue {
    std::vector<LevelInfo> levelInfo;
    std::vector<Levels> levelsData;
    std::vector<RUK_Words> wordsList;
    std::vector<RUK_Hero> charList, charEnemyList;
    std::vector<RUK_Item> itemList;
    std::vector<RUK_Spell> spellList;
    std::map<std::string, PrefabLook> prefabs;
    Settings settings;
    std::string dir;
    std::vector<std::string> warnings;  // what loaded but is not whole: missing words, then warnings
};

// What a check of a catalogue found. Errors stop the game. Missing words are what the rules
// themselves define and the game runs with: a word key with no word, or a word with no text
// in one language, shows "empty"; the game logs them as warnings, and a translation check
// counts them as errors. Warnings are the rest the game runs with. Each line names the file,
// the entry and the field; a key is reported once.
struct ContentReport {
    std::vector<std::string> errors;
    std::vector<std::string> missingWords;
    std::vector<std::string> warnings;
};

// Reads and checks the catalogue in `dir` as far as it goes: a file with an error is listed
// (its first fault) and the next file read. `out`, when given, receives what loaded.
ContentReport checkCatalogue(const std::string& dir, Catalogue* out = nullptr);

// Reads and checks the catalogue in `dir`. Throws ContentError naming the file, the entry and
// the field of the first fault found; the warnings come with the catalogue.
Catalogue loadCatalogue(const std::string& dir);

// The word keys that code looks up directly; the loader insists that each is present in both
// languages. Code that starts using a new fixed key adds it here.
const std::vector<std::string>& requiredWordKeys();

// Where the shipped catalogue is: `content` two levels above the executable (build/<dir>/triad),
// next to it, or the source tree's content directory the build was configured with.
std::string findContentDir(const char* argv0);

const char* kindName(PrefabLook::Kind kind);
