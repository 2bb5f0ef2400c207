// The player's settings file beside the save [settings]:
// - no file gives the defaults; what is written is read back, options of other builds kept
// - a file that is not a JSON object is set aside as settings.json.damaged, with a warning
// - a wrong value takes the default and the warning names the option and the value
// - a change written off the frame is seen by the next read and followed by the next write
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "state/PlayerSettings.h"
#include "support/TestWorld.h"

TEST(PlayerSettings, missing_file_gives_defaults_and_a_written_file_reads_back) {
    testing_support::TempDir dir;
    std::vector<std::string> warnings;
    PlayerSettings s = loadPlayerSettings(dir.path(), &warnings);
    EXPECT_EQ(s.frameCap, 0);
    EXPECT_TRUE(warnings.empty());

    std::ofstream(dir.file("settings.json")) << R"({"frameCap": 60, "futureOption": 0.5})";
    s = loadPlayerSettings(dir.path(), &warnings);
    EXPECT_EQ(s.frameCap, 60);
    // A new player reads the threats; the strip, the log and the guide's marks start off.
    EXPECT_TRUE(s.damageForecast && s.dangerZone);
    EXPECT_FALSE(s.turnOrder || s.battleLog || s.guideSeen || s.guideReplay);
    EXPECT_EQ(s.battleSpeed, 1);
    s.frameCap = 30;
    s.dangerZone = true;
    s.damageForecast = false;
    s.battleLog = true;
    s.guideSeen = true;
    s.battleSpeed = 4;
    s.lastParty = {3, 0, 7};
    std::string error;
    ASSERT_TRUE(savePlayerSettings(dir.path(), s, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.file("settings.json.tmp")));
    PlayerSettings back = loadPlayerSettings(dir.path(), &warnings);
    EXPECT_EQ(back.frameCap, 30);
    EXPECT_TRUE(back.dangerZone && back.battleLog && back.guideSeen);
    EXPECT_FALSE(back.damageForecast || back.turnOrder || back.guideReplay);
    EXPECT_EQ(back.battleSpeed, 4);
    EXPECT_EQ(back.lastParty, (std::vector<int32_t>{3, 0, 7}));
    EXPECT_EQ(back.unknown["futureOption"], 0.5);  // an option this build does not know
    EXPECT_TRUE(warnings.empty());

    EXPECT_FALSE(savePlayerSettings(dir.file("no/such/folder"), s, &error));
    EXPECT_NE(error.find("no/such/folder/settings.json"), std::string::npos) << error;
}

TEST(PlayerSettings, bad_files_and_values_are_named_and_lose_nothing) {
    struct Case {
        const char* text;
        bool setAside;
        const char* warning;
        int frameCap;
    } cases[] = {
        {"{\"frameCap\": 60", true, "settings.json is not JSON; set aside as", 0},
        {"[60]", true, "settings.json is not a JSON object; set aside as", 0},
        {R"({"frameCap": 45, "x": 1})", false, "frameCap must be 0, 30 or 60, not 45; using 0", 0},
        {R"({"frameCap": "60"})", false, "frameCap must be 0, 30 or 60, not \"60\"", 0},
        {R"({"battleSpeed": 3})", false, "battleSpeed must be 1, 2 or 4, not 3; using 1", 0},
        {R"({"lastParty": [1, 2]})", false,
         "lastParty must be three hero ids (0 for an empty slot), not [1,2]; no last party", 0},
        {R"({"lastParty": [1, -2, 3]})", false, "lastParty must be three hero ids", 0},
        {R"({"dangerZone": 1})", false, "dangerZone must be true or false, not 1; using true", 0},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        std::ofstream(dir.file("settings.json")) << c.text;
        std::vector<std::string> warnings;
        PlayerSettings s = loadPlayerSettings(dir.path(), &warnings);
        EXPECT_EQ(s.frameCap, c.frameCap) << c.text;
        ASSERT_EQ(warnings.size(), 1u) << c.text;
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        EXPECT_EQ(std::filesystem::exists(dir.file("settings.json.damaged")), c.setAside) << c.text;
        if (c.setAside) {
            std::ifstream in(dir.file("settings.json.damaged"));
            std::string kept((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(kept, c.text);
        }
    }
}

TEST(PlayerSettings, a_change_written_later_is_read_and_followed_in_order) {
    testing_support::TempDir dir;
    updatePlayerSettingsLater(dir.path(), [](PlayerSettings& s) { s.guideSeen = true; });
    EXPECT_TRUE(loadPlayerSettings(dir.path(), nullptr).guideSeen);
    updatePlayerSettingsLater(dir.path(), [](PlayerSettings& s) { s.musicVolume = 40; });
    std::string error;
    ASSERT_TRUE(updatePlayerSettings(dir.path(), [](PlayerSettings& s) { s.soundVolume = 30; },
                                     &error))
        << error;
    updatePlayerSettingsLater(dir.path(), [](PlayerSettings& s) { s.textSize = 125; });
    finishPlayerSettingsWrites();
    const PlayerSettings s = loadPlayerSettings(dir.path(), nullptr);
    EXPECT_TRUE(s.guideSeen);
    EXPECT_EQ(s.musicVolume, 40);
    EXPECT_EQ(s.soundVolume, 30);
    EXPECT_EQ(s.textSize, 125);
}
