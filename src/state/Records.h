#pragma once
// The game's records: catalogue entries (loaded from content/, read-only afterwards), the
// per-hero progress record and the enumerations, whose numbers are stored and used as indexes.
#include <cstdint>
#include <string>
#include <vector>

enum class HeroType : int32_t { Hero = 0, Enemy = 1 };
enum class HeroEpicity : int32_t { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };
enum class HeroCast : int32_t { Magical = 0, Physical = 1 };
enum class HeroRoll : int32_t { DPS = 0, Tank = 1, Heal = 2 };
enum class ItemType : int32_t { Mana = 0, Health = 1, Artifact = 2 };
enum class ItemStats : int32_t { None = 0, Critical = 1, Hit = 2, Armor = 3 };
enum class ItemEpicity : int32_t { Common = 0, Rare = 1, Epic = 2 };
enum class SpellType : int32_t { Throw = 0, Physical = 1, Shield = 2, Heal = 3 };
enum class LevelType : int32_t { normal = 0, miniBoss = 1, boss = 2 };
enum class Language : int32_t { en = 0, es = 1 };

// Sprites, sound clips and template objects are engine resources named by string: a sprite is
// a picture in content/sprites, a clip a sound in content/sounds, a template a registered prefab.
using SpriteRef = std::string;
using ClipRef = std::string;
using PrefabRef = std::string;

// One hero or one enemy; both lists use this record.
struct RUK_Hero {
    std::string heroName;
    int32_t id = 0;
    PrefabRef hero;
    PrefabRef heroPlayable;
    SpriteRef heroIcon;
    HeroType heroType = HeroType::Hero;
    HeroEpicity heroEpicity = HeroEpicity::Common;
    HeroCast heroCast = HeroCast::Magical;
    HeroRoll heroRoll = HeroRoll::DPS;
    int32_t level = 1;
    int32_t exp = 0;
    int32_t critical = 0;
    int32_t hit = 0;
    int32_t armor = 0;
    int32_t stamina = 0;
    int32_t intellect = 0;
    int32_t skills = 0;
    std::vector<int32_t> spellID;
    bool buyed = false;
    int32_t price = 0;
};

struct RUK_Item {
    std::string itemName;
    std::string description;
    int32_t id = 0;
    SpriteRef itemIcon;
    ItemType itemType = ItemType::Health;
    ItemStats itemStats = ItemStats::None;
    ItemEpicity itemEpicity = ItemEpicity::Common;
    ClipRef clip;
    float value = 0;
    int32_t price = 0;
    bool showShop = false;
};

struct RUK_Spell {
    std::string spellName;
    int32_t id = 0;
    SpriteRef spellIcon;
    float value = 0;
    int32_t manaCost = 0;
    SpellType spellType = SpellType::Throw;
    std::string descriptionBefore;
    std::string descriptionAfter;
    PrefabRef spellOBJ;
};

// A localized text. Its key is the asset's own name, kept here as `name`.
struct RUK_Words {
    std::string name;
    std::string en;
    std::string es;
};

struct Levels {
    LevelType type = LevelType::normal;
    std::vector<int32_t> enemies;
    std::vector<int32_t> lootItems;
    int32_t coins = 0;
    int32_t expReward = 0;
    // The party level the level window recommends: what the campaign simulator's median player
    // has when it first wins the level. 0 when none is stored.
    int32_t recommendedLevel = 0;
    Levels() = default;
};

struct LevelInfo {
    std::string nameLevel;
    std::string nameAnim;
    int32_t pos = 0;
    LevelInfo() = default;
};

struct CharaterSave {
    std::string name;
    int32_t id = 0;
    int32_t level = 0;
    int32_t exp = 0;
    int32_t critical = 0;
    int32_t hit = 0;
    int32_t armor = 0;
    int32_t stamina = 0;
    int32_t intellect = 0;
    int32_t skills = 0;
    bool buyed = false;

    CharaterSave() = default;
    CharaterSave(std::string theName, int32_t theId, int32_t theLevel, int32_t theExp,
                 int32_t theCritical, int32_t theHit, int32_t theArmor, int32_t theStamina,
                 int32_t theIntellect, int32_t theSkills, bool theBuyed)
        : name(std::move(theName)),
          id(theId),
          level(theLevel),
          exp(theExp),
          critical(theCritical),
          hit(theHit),
          armor(theArmor),
          stamina(theStamina),
          intellect(theIntellect),
          skills(theSkills),
          buyed(theBuyed) {}

    // A fresh progress record for a hero of the catalogue.
    explicit CharaterSave(const RUK_Hero& h)
        : CharaterSave(h.heroName, h.id, h.level, h.exp, h.critical, h.hit, h.armor, h.stamina,
                       h.intellect, h.skills, h.buyed) {}

    bool operator==(const CharaterSave&) const = default;
};

// The root object of the save file; members in the order the file writes them.
struct DatosAGuardar {
    int32_t gold = 0;
    int32_t perlas = 0;
    std::vector<int32_t> inventory;
    std::vector<int32_t> artifacts;
    std::vector<CharaterSave> charData;
    std::vector<bool> isDisponible;
    int32_t languageSelection = 0;
    bool languageSaved = false;

    bool operator==(const DatosAGuardar&) const = default;
};

struct CONTS {
    static constexpr int32_t HEALTH_BASE = 15;
    static constexpr int32_t MANA_BASE = 10;
};
