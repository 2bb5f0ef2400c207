#pragma once
// The scene settings of settings.json, one record per group. The defaults written here are the
// shipped values (but the splash's fadeTime: the fade's own 3 s, which the shipped splash
// shortens), and the only fallbacks there are: settings.json may leave out any field or
// group, and whatever it gives overrides the default after the loader has checked it. A catalogue
// built in code (tests) starts from these same values.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "state/Records.h"

struct GameMasterSettings {
    bool saveData = true;
    int32_t maxLevel = 10;
    std::vector<int32_t> heroSelected{0, 0, 0};
    std::vector<int32_t> enemySelected{0, 0, 0, 0, 0, 0};
    bool operator==(const GameMasterSettings&) const = default;
};

struct SplashSettings {
    float timer = 2;
    float fadeTime = 3;  // the fade's own default; the shipped splash gives its shorter one
    engine::Color colorStart{0.05f, 0.04f, 0.09f, 1};
    engine::Color colorFinish{0.05f, 0.04f, 0.09f, 0};
    SpriteRef logo = "title_logo";
    bool operator==(const SplashSettings&) const = default;
};

struct BattleSettings {
    engine::Vec2 size{9, 7};  // columns and rows, whole numbers
    float distance = 1.25f;
    engine::Vec3 posBoard{-5, 0, -3.75f};
    std::vector<engine::Vec2> positionsHero{{1, 1}, {1, 3}, {1, 5}};
    std::vector<engine::Vec2> positionsMove{{1, 0},  {-1, 0}, {0, 1},   {0, -1}, {1, 1},
                                            {1, -1}, {-1, 1}, {-1, -1}, {0, 0}};
    int32_t indexTurn = -1;
    std::vector<engine::Color> tileColor{{1, 1, 1, 1}, {1, 0.35f, 0.3f, 1}};
    std::vector<engine::Color> enableSpellColor{{1, 1, 1, 1}, {0.35f, 0.35f, 0.4f, 1}};
    std::vector<engine::Color> colorComabat{
        {1, 0.85f, 0.2f, 1}, {0.35f, 1, 0.4f, 1}, {0.75f, 0.45f, 1, 1}, {1, 0.3f, 0.25f, 1}};
    std::vector<engine::Color> epicityColor{
        {0.85f, 0.85f, 0.85f, 1}, {0.3f, 0.6f, 1, 1}, {0.75f, 0.4f, 1, 1}, {1, 0.75f, 0.2f, 1}};
    std::vector<SpriteRef> cursor{"cursor_move", "cursor_cast", "cursor_pass", "cursor_item"};
    SpriteRef tileNormal = "tile_normal";
    SpriteRef tileSelected = "tile_selected";
    SpriteRef empty = "slot_empty";
    SpriteRef emptyBuff = "buff_empty";
    ClipRef clicClip = "click";
    bool operator==(const BattleSettings&) const = default;
};

struct LevelSettings {
    int32_t heroAliveCounter = 3;
    int32_t enemyAliveCounter = 1;
    bool isChrono = true;
    ClipRef music = "music_battle";
    ClipRef winClip = "win";
    ClipRef loseClip = "lose";
    ClipRef crystalClip = "crystal";
    bool operator==(const LevelSettings&) const = default;
};

struct MenuSettings {
    ClipRef music = "music_menu";
    ClipRef charSelectClip = "char_select";
    ClipRef shopClip = "shop";
    ClipRef clicClip = "click";
    ClipRef clicClipDenegate = "refuse";
    ClipRef startClip = "start";
    ClipRef coinsClip = "coins";
    ClipRef itemClip = "item_won";
    ClipRef artifactClip = "artifact";
    std::vector<std::string> tips{"TIP_1", "TIP_2", "TIP_3", "TIP_4",
                                  "TIP_5", "TIP_6", "TIP_7", "TIP_8"};  // word keys
    std::vector<SpriteRef> rollImages{"role_dps", "role_tank", "role_heal"};
    SpriteRef empty = "slot_empty";
    SpriteRef emptyInventorySlot = "slot_inventory";
    SpriteRef coin = "coin";
    SpriteRef gem = "gem";
    std::vector<engine::Color> epicityColor{
        {0.85f, 0.85f, 0.85f, 1}, {0.3f, 0.6f, 1, 1}, {0.75f, 0.4f, 1, 1}, {1, 0.75f, 0.2f, 1}};
    std::vector<engine::Color> epicityColorStronght{{0.55f, 0.55f, 0.6f, 1},
                                                    {0.1f, 0.35f, 0.9f, 1},
                                                    {0.5f, 0.15f, 0.85f, 1},
                                                    {0.95f, 0.55f, 0.05f, 1}};
    // Item names are written in these over the windows' dark panels.
    std::vector<engine::Color> epicityColorInventory{
        {0.88f, 0.88f, 0.9f, 1}, {0.45f, 0.72f, 1, 1}, {0.82f, 0.56f, 1, 1}};
    std::vector<engine::Color> levelsEpicityColor{
        {0.55f, 0.8f, 0.45f, 1}, {0.95f, 0.65f, 0.2f, 1}, {0.9f, 0.25f, 0.25f, 1}};
    bool operator==(const MenuSettings&) const = default;
};

struct AdsSettings {
    float timer = 2;
    std::string adAppId = "house-ads-triad-tactics";
    std::string interstitialAdUnitId = "house-interstitial-1";
    std::string rewardedAdUnitId = "house-rewarded-1";
    // The house client's: how long an advert takes to load and a rewarded video to play (real
    // seconds), and the reward its event reports.
    float loadSeconds = 3;
    float rewardedSeconds = 15;
    float rewardAmount = 10;
    std::string rewardType = "coins";
    bool operator==(const AdsSettings&) const = default;
};

struct ServicesSettings {
    std::string leaderboardId = "triad_leaderboard_power";
    // achievementId1 to achievementId11 of settings.json, in that order.
    std::array<std::string, 11> achievementId{
        "triad_ach_first_purchase", "triad_ach_artifact",
        "triad_ach_rewarded_video", "triad_ach_heart_of_the_mountain",
        "triad_ach_potion_buyer",   "triad_ach_goblin_king",
        "triad_ach_lich_lord",      "triad_ach_red_dragon",
        "triad_ach_aurelion",       "triad_ach_full_roster",
        "triad_ach_five_defeats"};
    std::string storePageAddress = "https://triadtactics.example/store";
    std::string bonusCode = "QX71";
    bool operator==(const ServicesSettings&) const = default;
};

struct Settings {
    GameMasterSettings gameMaster;
    SplashSettings splash;
    BattleSettings battle;
    LevelSettings level;
    MenuSettings menu;
    AdsSettings ads;
    ServicesSettings services;
    bool operator==(const Settings&) const = default;
};
