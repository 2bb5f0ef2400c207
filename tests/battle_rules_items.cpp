// Potion rules [battle]:
// - the potion amounts and their numbers (0.25 of 120, an amount of 37.5) with their colours
// - "Q2" with nothing chosen, or a choice outside the slots
// - a slot emptied before use, an artifact kept in its slot
// - an empty slot chosen after a potion keeps the potion chosen
#include <gtest/gtest.h>

#include "battle/rules/Items.h"

using namespace rules;

namespace {

// The id matches the 4 that the tests put into an inventory slot, so the slot and the item passed
// beside it agree. Fields not set here keep their defaults.
RUK_Item item(ItemType type, float value) {
    RUK_Item i;
    i.id = 4;
    i.itemType = type;
    i.value = value;
    return i;
}

}  // namespace

// The amount is a share of the maximum that belongs to the potion's kind: 0.25 x 120 health is 30,
// 0.25 x 150 mana is 37.5. The two maxima differ in each row, so using the wrong one would fail.
TEST(BattleRulesItems, PotionAmounts) {
    struct Case {
        ItemType type;
        float value, maxHealth, maxMana;
        ItemUse::Effect effect;
        float amount;
        int32_t shown;
        CombatColor color;
    } cases[] = {
        {ItemType::Health, 0.25f, 120, 50, ItemUse::Effect::Health, 30, 30, CombatColor::Heal},
        {ItemType::Mana, 0.25f, 120, 150, ItemUse::Effect::Mana, 37.5f, 37,
         CombatColor::BlowOnHero},
    };
    std::vector<int32_t> inventory(15, 0);
    inventory[3] = 4;
    for (const auto& k : cases) {
        const RUK_Item it = item(k.type, k.value);
        const ItemUse u = useItem(inventory, 3, &it, k.maxHealth, k.maxMana);
        EXPECT_EQ(u.refusal, "");
        EXPECT_EQ(u.effect, k.effect);
        EXPECT_EQ(u.amount, k.amount);
        // shown drops the fraction for display, 37 for 37.5, while amount keeps it.
        EXPECT_EQ(u.shown, k.shown);
        EXPECT_EQ(u.color, k.color);
        EXPECT_TRUE(u.playClip && u.emptySlot && u.endsTurn);
    }
}

// The first two rows pass a valid potion, so "Q2" can only come from the index; 15 is the first
// one past the last slot, 14. A null item in an empty slot gives no refusal text.
TEST(BattleRulesItems, NothingToUse) {
    std::vector<int32_t> inventory(15, 0);
    inventory[3] = 4;
    const RUK_Item potion = item(ItemType::Health, 0.25f);
    const RUK_Item artifact = item(ItemType::Artifact, 2);
    struct Case {
        const char* what;
        int32_t index;
        const RUK_Item* item;
        const char* refusal;
        ItemUse::Effect effect;
    } cases[] = {
        {"nothing chosen", -1, &potion, "Q2", ItemUse::Effect::None},
        {"a choice outside the slots", 15, &potion, "Q2", ItemUse::Effect::None},
        {"the chosen slot is empty by now", 5, nullptr, "", ItemUse::Effect::None},
        {"an artifact stays", 3, &artifact, "", ItemUse::Effect::Kept},
    };
    for (const auto& k : cases) {
        const ItemUse u = useItem(inventory, k.index, k.item, 120, 50);
        EXPECT_EQ(u.refusal, k.refusal) << k.what;
        EXPECT_EQ(u.effect, k.effect) << k.what;
        // None of these outcomes may cost the player the turn, the item or a sound, even where
        // refusal is empty.
        EXPECT_FALSE(u.playClip || u.emptySlot || u.endsTurn) << k.what;
    }
}

TEST(BattleRulesItems, EmptySlotKeepsTheEarlierChoice) {
    std::vector<int32_t> inventory(15, 0);
    inventory[2] = 4;
    ItemChoice c = inventorySlector(inventory, 2, -1);
    EXPECT_TRUE(c.show);
    EXPECT_EQ(c.indexInventory, 2);
    // The earlier choice goes in as the last argument and comes back unchanged, since slot 5 holds
    // 0.
    c = inventorySlector(inventory, 5, c.indexInventory);
    EXPECT_FALSE(c.show);
    EXPECT_EQ(c.indexInventory, 2);
    const RUK_Item potion = item(ItemType::Health, 0.25f);
    EXPECT_EQ(useItem(inventory, c.indexInventory, &potion, 120, 50).effect,
              ItemUse::Effect::Health);
}
