// The shop, the inventory and an artifact played by the game binary from a script [menu]: from
// a new game whose save holds 300 coins, a potion and an artifact bought (the artifact's row
// reached by the wheel), the artifact equipped, level 0 fought with its bonus on every hero and
// won, the loot in the inventory on the return; then the game started again finds it all.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "state/save/Nrbf.h"
#include "state/save/SaveFile.h"
#include "support/Script.h"
#include "support/TestWorld.h"

#ifdef TRIAD_BIN
namespace {

std::vector<nlohmann::json> play(const std::string& script, const std::string& data) {
    const testing_support::ScriptRun r =
        testing_support::runGame("--headless --script '" + script + "' --data-dir '" + data + "'");
    EXPECT_EQ(r.rc, 0) << script;
    return r.dumps();
}

}  // namespace

TEST(MenuShopScript, BuyEquipFightWinAndFindItAllAfterARestart) {
    testing_support::TempDir dir;
    // A new game with its language chosen, given 300 coins in its save.
    {
        std::ofstream(dir.file("new.txt")) << "wait 4.5\nclick setLanguageButton_0\nwait 0.5\n";
        play(dir.file("new.txt"), dir.path());
        DatosAGuardar d;
        std::string reason;
        ASSERT_EQ(loadSaveFile(dir.file("data.dat"), d, reason), LoadResult::Loaded) << reason;
        d.gold = 300;
        ASSERT_TRUE(writeSaveAtomically(dir.file("data.dat"), writeDatosAGuardar(d), nullptr));
    }
    std::vector<nlohmann::json> d = play(TRIAD_TEST_DIR "/fixtures/menu/shop_game.txt", dir.path());
    ASSERT_EQ(d.size(), 5u);
    auto ui = [&](size_t i, const char* name) { return d[i]["ui"].value(name, nlohmann::json()); };
    const std::vector<int> empty(10, 0);

    // Both bought: 15 and 180 of the 300, into the first free slots; the purchases'
    // achievements in order (any item, then an artifact's own before any item's).
    const auto& shop = d[0]["menu"]["shopRows"];
    ASSERT_EQ(shop.size(), 16u);
    EXPECT_EQ(shop[4]["item"], 5);
    EXPECT_EQ(shop[4]["text"], "Herbal Tonic");
    EXPECT_EQ(shop[11]["name"], "Frame_Shop_Item_11");
    EXPECT_EQ(shop[11]["y"], 1420 - 165 * 11);
    EXPECT_EQ(d[0]["gameMaster"]["coins"], 105);
    auto inventory = d[0]["gameMaster"]["inventory"].get<std::vector<int>>();
    EXPECT_EQ(std::vector<int>(inventory.begin(), inventory.begin() + 5),
              (std::vector<int>{1, 2, 5, 12, 0}));
    EXPECT_EQ(d[0]["floating"].back()["text"], "Bought: Leather Charm");
    EXPECT_EQ(d[0]["floating"].back()["color"], "#00FF00FF");
    EXPECT_EQ(d[0]["floating"].back()["parent"], "canvasShop");
    EXPECT_EQ(d[0]["account"]["achievements"],
              (nlohmann::json{"triad_ach_first_purchase", "triad_ach_artifact",
                              "triad_ach_first_purchase"}));

    // The charm equipped from its slot.
    EXPECT_EQ(d[1]["menu"]["artifacts"], (nlohmann::json{12, 0, 0}));
    EXPECT_EQ(d[1]["menu"]["inventorySelected"], 12);
    EXPECT_EQ(ui(1, "inventoryTextName")["text"], "Leather Charm");
    EXPECT_EQ(d[1]["floating"].back()["text"], "Leather Charm equipped");

    // In battle every hero wears its +1 armour.
    ASSERT_EQ(d[2]["scene"], "MAIN");
    for (const auto& c : d[2]["combatants"]) {
        if (c["type"] != "Hero") continue;
        int id = c["id"];
        const auto& saved = d[1]["gameMaster"]["charData"][size_t(id - 1)];
        EXPECT_EQ(c["armor"], saved["armor"].get<double>() + 1) << "hero " << id;
    }

    // Back with the victory: the loot in the next free slot and the item-won window.
    ASSERT_EQ(d[3]["scene"], "MENU");
    inventory = d[3]["gameMaster"]["inventory"].get<std::vector<int>>();
    const int loot = inventory[4];
    EXPECT_TRUE(loot == 1 || loot == 2) << loot;
    EXPECT_EQ(ui(3, "frameItemWon")["state"], "OPEN");
    EXPECT_EQ(ui(4, "inventoryImageItems_4")["sprite"],
              loot == 1 ? "item_health_potion" : "item_mana_potion");
    EXPECT_EQ(ui(4, "inventoryImageItems_3")["sprite"], "item_leather_charm");

    // Started again: the coins, the inventory and the charm are all there.
    std::ofstream(dir.file("again.txt"))
        << "wait 4.5\nclick closeStartHUD\nwait 1.2\nclick openArtifact\nwait 0.3\ndump\n";
    std::vector<nlohmann::json> again = play(dir.file("again.txt"), dir.path());
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["gameMaster"]["coins"], d[3]["gameMaster"]["coins"]);
    EXPECT_EQ(again[0]["gameMaster"]["inventory"], d[3]["gameMaster"]["inventory"]);
    EXPECT_EQ(again[0]["gameMaster"]["artifacts"], (nlohmann::json{12, 0, 0}));
    EXPECT_EQ(again[0]["ui"]["artifactImageIcon_0"]["sprite"], "item_leather_charm");
}
#endif
