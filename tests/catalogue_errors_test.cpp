// [catalogue] A broken catalogue stops with a message naming the file, the entry and the field.
// Cases:
// - the small fixture loads, keeps words in file order (two assets with one key both stay)
// - one table of faults, each made by editing one file of a copy of the fixture:
//   ids out of range or used twice, spells missing or too few, levels, loot, enemy slots,
//   enumerations, missing and unknown fields, missing pictures, sounds and templates, a
//   template of the wrong kind, settings of the wrong type, out of range or unknown (the
//   splash's "background" among them), a default that names a file the catalogue lacks, and
//   JSON that does not parse
// - settings left out keep their defaults; settings given override them
// - what the rules define loads with one warning each: a key naming no word, a required word
//   missing, a word with no text in one language (it shows "empty"), a key named twice warned
//   once; enemies whose spells are Heal or Shield (a physical blow, a flying spell) load clean
// - a check lists the first fault of every broken file and the warnings together
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "state/catalogue/Catalogue.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the catalogue loader on real directories: the fixture as it stands, or a temporary copy
// that a test has damaged first. A test reads one file of the copy as JSON, changes it, writes it
// back and then loads or checks the whole directory, so the write has to come before the load. A
// load stops with a ContentError, which loadError turns into text to compare, while a check goes
// on past a fault and collects errors, missing words and warnings in a report. Messages carry the
// full path, so expected texts are built from the directory of the copy.
const std::string kFixture = std::string(TRIAD_TEST_DIR) + "/fixtures/catalogue";

// A fresh copy of the fixture in a temporary directory, removed afterwards.
struct TempCatalogue {
    // Holds no trailing slash: callers add "/" and a file name, and the expected messages have the
    // same shape.
    std::string dir;
    // The name becomes part of the directory, so "syntax" gives triad_catalogue_syntax. Tests that
    // may run at the same time need different names, or one would delete the files of the other.
    explicit TempCatalogue(const std::string& name) {
        dir = (fs::temp_directory_path() / ("triad_catalogue_" + name)).string();
        // An interrupted run can leave its directory behind, and fs::copy without an overwrite
        // option fails on files that exist already.
        fs::remove_all(dir);
        fs::copy(kFixture, dir, fs::copy_options::recursive);
    }
    ~TempCatalogue() { fs::remove_all(dir); }

    // Throws if the file is absent or does not parse, which fails the test before the loader is
    // tried. The result is a separate value: changes reach the loader only through write.
    json read(const std::string& file) const {
        std::ifstream in(dir + "/" + file);
        return json::parse(in);
    }
    // Rewrites the whole file. Arrays keep their order, which the tests on positions and word
    // order need; the keys of an object come out sorted.
    void write(const std::string& file, const json& j) const { writeText(file, j.dump(2)); }
    // Takes raw text, so a test can also store something that is not JSON. The stream is a
    // temporary that closes at the end of the statement, so the text is on disk before a loader
    // opens the file.
    void writeText(const std::string& file, const std::string& text) const {
        std::ofstream(dir + "/" + file) << text;
    }
};

// Gives "(loaded)" when nothing is thrown, so a fault the loader accepts shows up as a plain text
// mismatch. Only ContentError is caught; another exception type escapes and fails the test.
std::string loadError(const std::string& dir) {
    try {
        loadCatalogue(dir);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(loaded)";
}

}  // namespace

TEST(Catalogue, FixtureLoadsAndKeepsWordOrder) {
    Catalogue cat = loadCatalogue(kFixture);
    EXPECT_EQ(cat.charList.size(), 3u);
    EXPECT_EQ(cat.charEnemyList[0].heroType, HeroType::Enemy);
    // The 0 is an empty slot. It must survive loading in its place, or enemy 102 would move from
    // the third slot to the second.
    EXPECT_EQ(cat.levelsData[0].enemies, (std::vector<int32_t>{101, 0, 102}));
    EXPECT_EQ(cat.prefabs.at("bolt").explosion, "boom");
    // Two entries share the key "NAME". Collecting both texts in list order shows that neither
    // replaces the other and that the first in the file stays first.
    std::vector<std::string> names;
    for (const RUK_Words& w : cat.wordsList)
        if (w.name == "NAME") names.push_back(w.en);
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Second"}));
}

struct Fault {
    const char* name;
    const char* file;
    // Changes the parsed file in place. It should cause a single fault, since the whole message is
    // compared and the load stops at the first one it meets.
    std::function<void(json&)> edit;
    // May contain {dir}, which stands for the directory of the copy, known only at run time.
    const char* message;  // after "<dir>/<file>: "
};

TEST(Catalogue, BrokenCataloguesNameFileEntryAndField) {
    const Fault faults[] = {
        {"spell_missing", "heroes.json", [](json& j) { j[0]["spellID"][2] = 99; },
         "hero 1 \"Bram\": spellID[2] = 99 names no spell"},
        {"two_spells", "heroes.json",
         [](json& j) {
             j[1]["spellID"] = {1, 2};
         },
         "hero 2 \"Lyra\": spellID has 2 entries, 3 are needed"},
        {"hero_id_range", "heroes.json", [](json& j) { j[0]["id"] = 120; },
         "hero 120 \"Bram\": id = 120 is outside 1..99"},
        {"hero_id_twice", "heroes.json", [](json& j) { j[2]["id"] = 1; },
         "hero 1 \"Tobin\": id 1 is already used by the hero at position 0"},
        {"enemy_id_range", "enemies.json", [](json& j) { j[1]["id"] = 99; },
         "enemy 99 \"SLIME\": id = 99 is below 100"},
        {"level_zero", "heroes.json", [](json& j) { j[0]["level"] = 0; },
         "hero 1 \"Bram\": level = 0 is below 1"},
        {"armor_zero", "enemies.json", [](json& j) { j[0]["armor"] = 0; },
         "enemy 101 \"SLIME\": armor = 0 is below 1"},
        {"not_whole", "heroes.json", [](json& j) { j[0]["hit"] = "2"; },
         "hero 1 \"Bram\": hit = \"2\" is not a whole number"},
        {"missing_price", "heroes.json", [](json& j) { j[0].erase("price"); },
         "hero 1 \"Bram\": missing field \"price\""},
        {"unknown_field", "heroes.json", [](json& j) { j[0]["armour"] = 3; },
         "hero 1 \"Bram\": unknown field \"armour\""},
        {"too_few_owned", "heroes.json", [](json& j) { j[2]["buyed"] = false; },
         "only 2 heroes are owned from the start; a first party needs 3"},
        {"bad_rarity", "heroes.json", [](json& j) { j[0]["heroEpicity"] = "Mythic"; },
         "hero 1 \"Bram\": heroEpicity = \"Mythic\" is not one of Common, Rare, Epic, Legendary"},
        {"bad_spell_type", "spells.json", [](json& j) { j[0]["spellType"] = 7; },
         "spell 1: spellType = 7 is not one of Throw, Physical, Shield, Heal"},
        {"bad_item_type", "items.json", [](json& j) { j[0]["itemType"] = "Sword"; },
         "item 1: itemType = \"Sword\" is not one of Mana, Health, Artifact"},
        {"artifact_without_stat", "items.json", [](json& j) { j[2]["itemStats"] = "None"; },
         "item 3: itemStats = \"None\": an artifact must raise Critical, Hit or Armor"},
        {"potion_share", "items.json", [](json& j) { j[0]["value"] = 50; },
         "item 1: value = 50 is not a share in (0, 1]"},
        {"loot_empty", "levels.json", [](json& j) { j[0]["lootItems"] = json::array(); },
         "level 0: lootItems is empty"},
        {"loot_unknown", "levels.json", [](json& j) { j[0]["lootItems"][1] = 77; },
         "level 0: lootItems[1] = 77 names no item"},
        {"enemy_slots_short", "levels.json",
         [](json& j) {
             // Both ids exist, so the length alone is at fault: 2 entries against 3 slots.
             j[0]["enemies"] = {101, 102};
         },
         "level 0: enemies has 2 entries, fewer than the 3 enemy slots of "
         "gameMaster.enemySelected"},
        {"enemy_unknown", "levels.json", [](json& j) { j[0]["enemies"][2] = 150; },
         "level 0: enemies[2] = 150 names no enemy"},
        {"no_enemy_placed", "levels.json",
         [](json& j) {
             // Enemy 101 is real but sits in the fourth entry, past the 3 enemy slots, so it does
             // not count as placed. The three entries that do count are all empty.
             j[0]["enemies"] = {0, 0, 0, 101};
         },
         "level 0: enemies places no enemy: the battle would be won before it starts"},
        {"picture_missing", "heroes.json", [](json& j) { j[1]["heroIcon"] = "lyra"; },
         "hero 2 \"Lyra\": heroIcon = \"lyra\" names no picture: {dir}/sprites/lyra.png is "
         "missing"},
        {"sound_missing", "items.json", [](json& j) { j[1]["clip"] = "gulp"; },
         "item 2: clip = \"gulp\" names no sound: {dir}/sounds/gulp.wav is missing"},
        {"template_missing", "heroes.json", [](json& j) { j[0]["heroPlayable"] = "knight"; },
         "hero 1 \"Bram\": heroPlayable = \"knight\" names no template of {dir}/prefabs.json"},
        {"template_kind", "spells.json", [](json& j) { j[2]["spellOBJ"] = "mend"; },
         "spell 3: spellOBJ = \"mend\" is a heal template, a shield is needed"},
        {"explosion_missing", "prefabs.json", [](json& j) { j["bolt"]["explosion"] = "bang"; },
         "template \"bolt\": explosion = \"bang\" names no template of {dir}/prefabs.json"},
        {"board_small", "settings.json",
         [](json& j) {
             // Seven rows are allowed, since that range starts at 7; the seven columns are what
             // breaks the rule, as theirs starts at 8.
             j["battle"]["size"] = {7, 7};
         },
         "battle: size = [7, 7] is outside 8..10 columns and 7..10 rows"},
        {"hero_tile_enemy_area", "settings.json",
         [](json& j) {
             j["battle"]["positionsHero"][2] = {4, 6};
         },
         "battle: positionsHero[2] = [4, 6] lies in the enemy area"},
        {"party_slots", "settings.json",
         [](json& j) {
             j["gameMaster"]["heroSelected"] = {0, 0};
         },
         "gameMaster: heroSelected has 2 slots, 3 are needed"},
        {"few_colours", "settings.json", [](json& j) { j["battle"]["colorComabat"].erase(3); },
         "battle: colorComabat has 3 colours, at least 4 are needed"},
        {"unknown_group", "settings.json", [](json& j) { j["sound"] = json::object(); },
         "unknown group \"sound\""},
        {"unknown_setting", "settings.json",
         [](json& j) {
             // The value has the same form as a colour such as colorStart, so it is the name that
             // gets refused.
             j["splash"]["background"] = {0, 0, 0, 1};
         },
         "splash: unknown field \"background\""},
        {"setting_type", "settings.json", [](json& j) { j["splash"]["timer"] = "2"; },
         "splash: timer = \"2\" is not a number"},
        {"setting_range", "settings.json", [](json& j) { j["splash"]["fadeTime"] = 0; },
         "splash: fadeTime = 0 is not above 0"},
        {"ads_timer_negative", "settings.json", [](json& j) { j["ads"]["timer"] = -0.5; },
         "ads: timer = -0.5 is negative"},
        {"setting_colour", "settings.json",
         [](json& j) {
             // The two components before the 1.5 sit exactly on the upper bound and pass, so the
             // message names index 2.
             j["splash"]["colorStart"] = {1, 1, 1.5, 1};
         },
         "splash: colorStart[2] = 1.5 is outside 0..1"},
        {"setting_cell", "settings.json", [](json& j) { j["battle"]["positionsMove"][1] = {1}; },
         "battle: positionsMove[1] = [1] is not a board cell [column, row]"},
        {"store_not_web", "settings.json",
         [](json& j) { j["services"]["storePageAddress"] = "--help https://x"; },
         "services: storePageAddress \"--help https://x\" is not a web address (https://...)"},
        {"setting_group_type", "settings.json", [](json& j) { j["level"] = 3; },
         "level: is not an object"},
        // What a group leaves out takes its default, and the default's names are checked too.
        {"default_sound_missing", "settings.json", [](json& j) { j["level"].erase("music"); },
         "level: music = \"music_battle\" names no sound: {dir}/sounds/music_battle.wav is "
         "missing"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        // A fresh copy for each row keeps the fault of one row from reaching the next.
        TempCatalogue t(f.name);
        json j = t.read(f.file);
        f.edit(j);
        t.write(f.file, j);
        std::string msg = f.message;
        // Replaces every {dir}, searching from the start again each time; 5 is the length of that
        // marker. The loop ends because the path put in does not itself contain the marker.
        for (size_t at; (at = msg.find("{dir}")) != std::string::npos;) msg.replace(at, 5, t.dir);
        // The message goes in as an argument, not as part of the format string, so braces in it
        // are not read as format fields.
        EXPECT_EQ(loadError(t.dir), fmt::format("{}/{}: {}", t.dir, f.file, msg));
    }
}

TEST(Catalogue, WhatTheRulesDefineLoadsWithAWarning) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(json&)> edit;
        const char* warning;  // "" when it loads clean; else after "<dir>/"
    };
    const Case cases[] = {
        {"word_missing", "words.json",
         [](json& j) {
             // "N6" has to be in the fixture, because erase needs an iterator to a real element
             // and not the end.
             j.erase(
                 std::find_if(j.begin(), j.end(), [](const json& w) { return w["name"] == "N6"; }));
         },
         "words.json: missing word \"N6\", which the game looks up: it shows \"empty\" in en and "
         "es"},
        {"word_blank", "words.json", [](json& j) { j[3]["es"] = ""; },
         "words.json: word \"O4\": es has no text: it shows \"empty\" in es"},
        {"word_half_done", "words.json", [](json& j) { j[3].erase("en"); },
         "words.json: word \"O4\": en has no text: it shows \"empty\" in en"},
        {"enemy_name_word", "enemies.json", [](json& j) { j[0]["heroName"] = "SLIM"; },
         "enemies.json: enemy 101 \"SLIM\": heroName = \"SLIM\" names no word of {dir}/words.json: "
         "it shows \"empty\" in en and es"},
        {"section_word", "sections.json", [](json& j) { j[0]["nameLevel"] = "MAPS"; },
         "sections.json: section 0: nameLevel = \"MAPS\" names no word of {dir}/words.json: it "
         "shows \"empty\" in en and es"},
        {"tip_word_twice", "settings.json",
         [](json& j) {
             // The unknown word stands at positions 1 and 2. The single warning names tips[1], the
             // first place it is used.
             j["menu"]["tips"] = {"TIP", "TIP_2", "TIP_2"};
         },
         "settings.json: menu: tips[1] = \"TIP_2\" names no word of {dir}/words.json: it shows "
         "\"empty\" in en and es"},
        {"physical_enemy_heal", "enemies.json",
         [](json& j) {
             j[1]["spellID"] = {4, 3, 2};
         },
         ""},
        {"magical_enemy_shield", "enemies.json",
         [](json& j) {
             // Spell 3 is a shield, as the template_kind row above shows. Three existing ids
             // satisfy the rule on length, so the load has nothing to report.
             j[0]["spellID"] = {1, 3, 4};
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempCatalogue t(c.name);
        json j = t.read(c.file);
        c.edit(j);
        t.write(c.file, j);
        Catalogue cat;
        // An ASSERT leaves the whole test on a throw, skipping the remaining rows, because the
        // checks below would otherwise look at an empty catalogue.
        ASSERT_NO_THROW(cat = loadCatalogue(t.dir));
        std::string msg = c.warning;
        for (size_t at; (at = msg.find("{dir}")) != std::string::npos;) msg.replace(at, 5, t.dir);
        // Both branches compare the complete list, so a second, unexpected warning fails too. The
        // warnings[0] in the first branch is evaluated only when that check fails, when an entry
        // exists.
        if (msg.empty())
            EXPECT_TRUE(cat.warnings.empty()) << cat.warnings[0];
        else
            EXPECT_EQ(cat.warnings, std::vector<std::string>{t.dir + "/" + msg});
    }

    // The text a half-done translation lacks reads "empty", the other language stays.
    TempCatalogue t("word_text");
    json words = t.read("words.json");
    words[3]["es"] = "";
    t.write("words.json", words);
    const Catalogue loaded = loadCatalogue(t.dir);
    // Index 3 relies on file order, so the key is checked first to prove that this is the edited
    // word.
    const RUK_Words& w = loaded.wordsList[3];
    EXPECT_EQ(w.name, "O4");
    EXPECT_EQ(w.es, "empty");
    EXPECT_NE(w.en, "empty");
}

TEST(Catalogue, ACheckListsEveryBrokenFileAndTheWarnings) {
    TempCatalogue t("check_all");
    json levels = t.read("levels.json");
    levels[0]["lootItems"] = json::array();
    t.write("levels.json", levels);
    json sections = t.read("sections.json");
    sections[0]["nameAnim"] = "";
    t.write("sections.json", sections);
    json settings = t.read("settings.json");
    // A braced list with one string becomes an array of one element, hence tips[0] in the message
    // below.
    settings["menu"]["tips"] = {"TIP_2"};
    t.write("settings.json", settings);

    ContentReport r = checkCatalogue(t.dir);
    // Two broken files are listed together, where a load would have stopped at the first. The
    // order is part of the comparison: levels.json comes before sections.json.
    EXPECT_EQ(r.errors,
              (std::vector<std::string>{t.dir + "/levels.json: level 0: lootItems is empty",
                                        t.dir + "/sections.json: section 0: nameAnim is empty"}));
    // An ASSERT, since the next line reads element 0. A check puts the unknown word in
    // missingWords and leaves warnings empty, while a load reports the same fault in its warnings.
    ASSERT_EQ(r.missingWords.size(), 1u);
    EXPECT_TRUE(r.missingWords[0].starts_with(t.dir + "/settings.json: menu: tips[0]"));
    EXPECT_TRUE(r.warnings.empty());

    // A file that fails names nothing, so what names its entries is an error as well: true.
    json spells = t.read("spells.json");
    spells[0]["value"] = -1;
    t.write("spells.json", spells);
    // The faults written earlier are still in the copy, so this report adds to them.
    r = checkCatalogue(t.dir);
    EXPECT_EQ(r.errors[0], t.dir + "/spells.json: spell 1: value = -1 is negative");
    // The spells.json error and the two from before make three. A fourth has to come from an entry
    // that names a spell of the failed file.
    EXPECT_GT(r.errors.size(), 3u);
    // The untouched fixture has no errors, so those above come from the edits.
    EXPECT_TRUE(checkCatalogue(kFixture).errors.empty());
    EXPECT_TRUE(checkCatalogue(kFixture).missingWords.empty());
}

TEST(Catalogue, SyntaxErrorNamesTheLine) {
    TempCatalogue t("syntax");
    // The colon after "value" is left out on the third line of the text, which is the line the
    // message must give.
    t.writeText("spells.json", "[\n  {\"id\": 1,\n   \"value\" 10}\n]\n");
    std::string err = loadError(t.dir);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. The
    // column is left open.
    EXPECT_EQ(err.rfind(t.dir + "/spells.json: not valid JSON: line 3, column ", 0), 0u) << err;
}

TEST(Catalogue, MissingFileIsNamed) {
    TempCatalogue t("missing_file");
    fs::remove(t.dir + "/levels.json");
    EXPECT_EQ(loadError(t.dir), t.dir + "/levels.json: cannot be read");
}

TEST(Catalogue, SettingsLeftOutKeepTheirDefaultsAndGivenOnesOverride) {
    TempCatalogue t("settings_defaults");
    json j = t.read("settings.json");
    j.erase("ads");
    j["splash"].erase("fadeTime");
    j["battle"]["distance"] = 2;
    // The pair becomes an object with one key, so the other fields of the group are left out and
    // take their defaults. Zero is accepted here, unlike the -0.5 in the fault table.
    j["ads"] = {{"timer", 0}};  // 0: the rewarded video is checked every frame
    // The inner lists start with numbers, not strings, so this stays an array of [column, row]
    // cells and does not turn into an object.
    j["battle"]["positionsHero"] = {{0, 0}, {1, 2}, {2, 4}};
    t.write("settings.json", j);
    Catalogue cat = loadCatalogue(t.dir);
    EXPECT_EQ(cat.settings.ads.timer, 0.0f);
    EXPECT_EQ(cat.settings.ads.adAppId, AdsSettings{}.adAppId);
    EXPECT_EQ(cat.settings.splash.fadeTime, SplashSettings{}.fadeTime);
    // The line above would still pass if the default itself changed; the literal 3 pins its value.
    EXPECT_EQ(cat.settings.splash.fadeTime, 3.0f) << "the fade's own default";
    EXPECT_EQ(cat.settings.battle.distance, 2.0f);
    EXPECT_EQ(cat.settings.battle.positionsHero,
              (std::vector<engine::Vec2>{{0, 0}, {1, 2}, {2, 4}}));
    // The length counts as well as the zeros: it is the number of enemy slots that the enemies
    // list of a level has to cover.
    EXPECT_EQ(cat.settings.gameMaster.enemySelected, (std::vector<int32_t>{0, 0, 0}));
}
