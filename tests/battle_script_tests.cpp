// A whole battle played by the game binary from a script [battle]: level 0 with the party
// 1, 2, 3 from the first turn to the victory window and back to the menu. The dump at the
// window shows nothing paid yet; the dump after leaving, and the save file, show the coins,
// the experience, the loot and the counters.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "state/save/SaveFile.h"
#include "support/Script.h"
#include "support/TestWorld.h"

#ifdef TRIAD_BIN
TEST(BattleScript, WholeBattleIsWonPaidAndSaved) {
    testing_support::TempDir dir;
    const testing_support::ScriptRun r =
        testing_support::runGame("--headless --battle 0 --party 1,2,3 --script '" TRIAD_TEST_DIR
                                 "/fixtures/battle/whole_battle.txt' --data-dir '" +
                                 dir.path() + "'");
    ASSERT_EQ(r.rc, 0);
    const std::vector<nlohmann::json> dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 2u);
    const auto& won = dumps[0];
    const auto& after = dumps[1];

    ASSERT_EQ(won["scene"], "MAIN");
    EXPECT_TRUE(won["level"]["victory"].get<bool>());
    EXPECT_EQ(won["level"]["enemyAliveCounter"], 0);
    const int survivors = won["level"]["heroAliveCounter"];
    EXPECT_EQ(won["ui"]["wonFrame"]["state"], "OPEN");
    EXPECT_EQ(won["ui"]["wonGemImage"]["fill"], survivors == 3   ? 1.0
                                                : survivors == 2 ? 0.66
                                                                 : 0.34);
    EXPECT_TRUE(won["ui"]["exit"]["interactable"].get<bool>());
    EXPECT_EQ(won["ui"]["wonTextCoins"]["text"], "40 <size=140>coins</size>");
    const auto& before = won["gameMaster"];
    const int loot = won["level"]["idLoot"];

    ASSERT_EQ(after["scene"], "MENU");
    const auto& gm = after["gameMaster"];
    EXPECT_EQ(gm["coins"], before["coins"].get<int>() + 40);
    EXPECT_EQ(gm["appTrys"], before["appTrys"].get<int>() + 1);
    EXPECT_EQ(gm["itemWon"], loot);
    EXPECT_EQ(gm["bossName"], "101");
    EXPECT_EQ(gm["heroSelected"], nlohmann::json::array({0, 0, 0}));
    std::vector<int> inventory = before["inventory"];
    *std::find(inventory.begin(), inventory.end(), 0) = loot;
    EXPECT_EQ(gm["inventory"].get<std::vector<int>>(), inventory);
    // 20 experience per survivor, for every party member; far below the first threshold.
    for (const auto& c : gm["charData"])
        if (c["id"] <= 3) {
            EXPECT_EQ(c["exp"], 20 * survivors) << c["id"];
        }

    DatosAGuardar saved;
    std::string reason;
    loadSaveFile(dir.file("data.dat"), saved, reason);
    EXPECT_EQ(saved.gold, gm["coins"].get<int>()) << reason;
    EXPECT_EQ(saved.inventory, inventory);
    for (const auto& c : saved.charData)
        if (c.id <= 3) {
            EXPECT_EQ(c.exp, 20 * survivors) << c.id;
        }
}
#endif
