// The menu's rules on the progress [state]:
// - a skill point onto each statistic, none without points;
// - a hero bought only with enough coins; an item into the first empty slot, refused short of
//   coins or with a full inventory, nothing changed then;
// - an artifact equipped into the first empty slot, refused twice, when not an artifact or
//   with every slot full; taken off; thrown away with its equipped copies.
#include <gtest/gtest.h>

#include "state/rules/Progress.h"

using namespace rules;

TEST(StateRulesProgress, SkillPointGoesOntoTheStatisticNamed) {
    struct Case {
        Stat stat;
        int32_t CharaterSave::*field;
    } cases[] = {{Stat::Critical, &CharaterSave::critical},
                 {Stat::Hit, &CharaterSave::hit},
                 {Stat::Armor, &CharaterSave::armor},
                 {Stat::Stamina, &CharaterSave::stamina},
                 {Stat::Intellect, &CharaterSave::intellect}};
    for (const auto& c : cases) {
        CharaterSave rec;
        rec.critical = rec.hit = rec.armor = rec.stamina = rec.intellect = 2;
        rec.skills = 1;
        EXPECT_TRUE(spendSkillPoint(rec, c.stat));
        EXPECT_EQ(rec.*c.field, 3) << int(c.stat);
        EXPECT_EQ(rec.critical + rec.hit + rec.armor + rec.stamina + rec.intellect, 11);
        EXPECT_EQ(rec.skills, 0);
        EXPECT_FALSE(spendSkillPoint(rec, c.stat)) << "no point left";
        EXPECT_EQ(rec.*c.field, 3);
    }
}

TEST(StateRulesProgress, PurchasesTakeTheCoinsOnlyWhenTheyHappen) {
    CharaterSave hero;
    int32_t coins = 499;
    EXPECT_FALSE(buyHero(coins, 500, hero));
    EXPECT_FALSE(hero.buyed);
    EXPECT_EQ(coins, 499);
    coins = 500;
    EXPECT_TRUE(buyHero(coins, 500, hero));
    EXPECT_TRUE(hero.buyed);
    EXPECT_EQ(coins, 0);

    RUK_Item potion;
    potion.id = 7;
    potion.price = 25;
    struct Case {
        int32_t coins;
        std::vector<int32_t> inventory;
        Purchase result;
        int32_t coinsAfter;
        std::vector<int32_t> inventoryAfter;
    } cases[] = {
        {30, {1, 0, 0}, Purchase::Bought, 5, {1, 7, 0}},
        {24, {1, 0, 0}, Purchase::ShortOfCoins, 24, {1, 0, 0}},
        {90, {1, 2, 3}, Purchase::InventoryFull, 90, {1, 2, 3}},
    };
    for (auto c : cases) {
        EXPECT_EQ(buyItem(c.coins, c.inventory, potion), c.result);
        EXPECT_EQ(c.coins, c.coinsAfter);
        EXPECT_EQ(c.inventory, c.inventoryAfter);
    }
}

TEST(StateRulesProgress, ArtifactsEquippedTakenOffAndThrownAway) {
    RUK_Item ring, potion;
    ring.id = 12;
    ring.itemType = ItemType::Artifact;
    potion.id = 1;
    potion.itemType = ItemType::Health;
    struct Case {
        const RUK_Item* item;
        std::vector<int32_t> artifacts;
        Equip result;
        std::vector<int32_t> after;
    } cases[] = {
        {&ring, {6, 0, 0}, Equip::Equipped, {6, 12, 0}},
        {&ring, {0, 12, 0}, Equip::AlreadyEquipped, {0, 12, 0}},
        {&ring, {6, 7, 8}, Equip::SlotsFull, {6, 7, 8}},
        {&potion, {0, 0, 0}, Equip::NotAnArtifact, {0, 0, 0}},
    };
    for (auto c : cases) {
        EXPECT_EQ(equipArtifact(c.artifacts, *c.item), c.result) << c.item->id;
        EXPECT_EQ(c.artifacts, c.after);
    }

    std::vector<int32_t> artifacts{12, 6, 0}, inventory{12, 1, 0, 12};
    EXPECT_EQ(takeOffArtifact(artifacts, 1), 6);
    EXPECT_EQ(artifacts, (std::vector<int32_t>{12, 0, 0}));
    EXPECT_EQ(takeOffArtifact(artifacts, 5), 0) << "no such slot";
    EXPECT_EQ(throwAwayItem(inventory, artifacts, 3), 12);
    EXPECT_EQ(inventory, (std::vector<int32_t>{12, 1, 0, 0}));
    EXPECT_EQ(artifacts, (std::vector<int32_t>{0, 0, 0})) << "any copy takes the artifact off";
    EXPECT_EQ(throwAwayItem(inventory, artifacts, 2), 0) << "an empty slot";
}
