// A new game played by the game binary from a script [menu]: from the splash through the menus
// only, the refusal of a hero the coins do not buy, the party, two levels won with their
// rewards in the coins label and the item-won window, level 3 unlocked by winning level 2, and
// a skill point spent; the dumps and the save file agree.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "state/save/SaveFile.h"
#include "support/Script.h"
#include "support/TestWorld.h"

#ifdef TRIAD_BIN
TEST(MenuScript, NewGameThroughTheMenusWinsTwoLevelsAndSpendsAPoint) {
    testing_support::TempDir dir;
    const testing_support::ScriptRun r = testing_support::runGame(
        "--headless --script '" TRIAD_TEST_DIR "/fixtures/menu/new_game.txt' --data-dir '" +
        dir.path() + "'");
    ASSERT_EQ(r.rc, 0);
    const std::vector<nlohmann::json> d = r.dumps();
    ASSERT_EQ(d.size(), 6u);
    for (const auto& x : d) ASSERT_EQ(x["scene"], "MENU");
    auto ui = [&](size_t i, const char* name) { return d[i]["ui"].value(name, nlohmann::json()); };
    auto texts = [&](size_t i) {
        std::vector<std::string> t;
        for (const auto& f : d[i]["floating"]) t.push_back(f["text"]);
        return t;
    };

    // A new game: 15 coins, heroes 1 to 3 owned, levels 0 to 2 open, the start window gone.
    EXPECT_EQ(ui(0, "menuTextGold")["text"], "15");
    EXPECT_TRUE(ui(0, "closeStartHUD").is_null());
    EXPECT_EQ(d[0]["gameMaster"]["isDisponible"][3], false);
    EXPECT_FALSE(d[0]["account"]["signedIn"].get<bool>());

    // Wren costs 900: refused, in red, nothing bought.
    EXPECT_EQ(texts(1).back(), "Not enough coins!");
    EXPECT_EQ(d[1]["floating"].back()["color"], "#FF0000FF");
    EXPECT_EQ(d[1]["floating"].back()["parent"], "canvasStats");
    EXPECT_FALSE(d[1]["gameMaster"]["charData"][3]["buyed"].get<bool>());

    // Level 0 paid 40 coins; the menu says so and shows the item won.
    EXPECT_EQ(ui(2, "menuTextGold")["text"], "55");
    EXPECT_EQ(ui(2, "Text_Info_Battle")["text"], "Welcome back, heroes!");
    EXPECT_EQ(ui(2, "frameItemWon")["state"], "OPEN");
    EXPECT_EQ(ui(2, "textItemWon")["text"].get<std::string>().rfind("You found: ", 0), 0u);
    EXPECT_EQ(d[2]["gameMaster"]["itemWon"], 0);
    EXPECT_EQ(d[2]["gameMaster"]["heroSelected"], nlohmann::json::array({0, 0, 0}));
    EXPECT_EQ(d[2]["menu"]["models"], nlohmann::json::array({"", "", ""}));

    // Level 2 paid 60 and opened level 3; the heroes reached level 2 with two points each.
    const auto& gm = d[3]["gameMaster"];
    EXPECT_EQ(ui(3, "menuTextGold")["text"], "115");
    EXPECT_EQ(gm["isDisponible"][3], true);
    EXPECT_EQ(gm["isDisponible"][4], false);
    EXPECT_EQ(gm["charData"][0]["level"], 2);
    EXPECT_EQ(gm["charData"][0]["skills"], 2);

    // A point on Bram's stamina: 15 x (2 + 10) health, one point left, the marker still on.
    EXPECT_EQ(ui(3, "menuImageSkill_4")["enabled"], false);  // Wren: not bought
    EXPECT_EQ(d[4]["gameMaster"]["charData"][0]["stamina"], 10);
    EXPECT_EQ(d[4]["gameMaster"]["charData"][0]["skills"], 1);
    EXPECT_EQ(ui(4, "statsTextHealthChar")["text"], "180");
    EXPECT_FALSE(ui(4, "menuImageSkill_0").contains("enabled"));

    // The level window: level 3 has lost its lock, level 4 keeps it.
    EXPECT_EQ(ui(5, "levelFrame")["state"], "OPEN");
    EXPECT_EQ(ui(5, "levelsImageLocked_3")["enabled"], false);
    EXPECT_FALSE(ui(5, "levelsImageLocked_4").contains("enabled"));

    DatosAGuardar saved;
    std::string reason;
    ASSERT_EQ(loadSaveFile(dir.file("data.dat"), saved, reason), LoadResult::Loaded) << reason;
    EXPECT_EQ(saved.gold, 115);
    EXPECT_TRUE(saved.isDisponible[3]);
    EXPECT_EQ(saved.charData[0].stamina, 10);
    EXPECT_EQ(saved.charData[0].skills, 1);
    EXPECT_TRUE(saved.languageSaved);
    EXPECT_EQ(saved.languageSelection, 0);
}
#endif
