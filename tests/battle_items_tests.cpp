// Potions in battle [battle]:
// - a health potion of a quarter on 100 of 120: "+30" in colour 1, health 120, the slot
//   emptied, its sound, the turn over 0.5 s later; "Q2" right after, and with nothing chosen
// - a mana potion of 37.5: "+37" in colour 3, mana up by 37.5
// - an empty slot after a potion hides the choice but keeps it: "use" drinks the potion
// - an artifact chosen in the panel stays in its slot and the hero may still act
#include <gtest/gtest.h>

#include "fixtures/battle/BattleWorld.h"

using battle_tests::BattleWorld;

namespace {

RUK_Text* lastText(BattleWorld& t) {
    auto all = t.world.findComponents<RUK_Text>();
    return all.empty() ? nullptr : all.back();
}

}  // namespace

TEST(BattleItems, HealthPotionEndsTheTurnHalfASecondLater) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    RUK_HeroBoard& hero = t.at(0);
    hero.maxHealth = 120;
    hero.health = 100;
    t.gm().inventory[4] = 1;
    t.click("setItem");
    t.click("useItem");
    EXPECT_EQ(lastText(t)->text, "Choose");
    t.click("inventorySlector_4");
    EXPECT_EQ(b.indexInventory, 4);
    EXPECT_EQ(b.uiBattle->inventoryTextName->text, "Potion");
    t.click("useItem");
    RUK_Text* n = lastText(t);
    EXPECT_EQ(n->text, "+30");
    EXPECT_EQ(n->colorText.hex(), b.colorComabat[1].hex());
    EXPECT_EQ(hero.health, 120);
    EXPECT_EQ(t.gm().inventory[4], 0);
    EXPECT_EQ(b.indexInventory, -1);
    EXPECT_EQ(b.uiBattle->inventoryImageItems[4]->sprite, b.uiBattle->emptyInventorySlot);
    EXPECT_TRUE(b.uiBattle->inventoryTextName->text.empty());
    t.click("useItem");
    EXPECT_EQ(lastText(t)->text, "Choose");
    t.seconds(0.4f);
    EXPECT_EQ(b.indexTurn, 0);
    t.seconds(0.15f);
    EXPECT_EQ(b.indexTurn, 1);
}

TEST(BattleItems, ManaPotionShowsTheWholePart) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    RUK_HeroBoard& hero = t.at(0);
    hero.maxMana = 150;
    hero.mana = 10;
    t.gm().inventory[0] = 2;
    t.click("setItem");
    t.click("inventorySlector_0");
    t.click("useItem");
    RUK_Text* n = lastText(t);
    EXPECT_EQ(n->text, "+37");
    EXPECT_EQ(n->colorText.hex(), b.colorComabat[3].hex());
    EXPECT_FLOAT_EQ(hero.mana, 47.5f);
}

TEST(BattleItems, EmptySlotKeepsTheChosenPotion) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    t.at(0).health = 1;
    t.gm().inventory[2] = 1;
    t.click("setItem");
    t.click("inventorySlector_2");
    t.click("inventorySlector_7");
    EXPECT_EQ(b.indexInventory, 2);
    EXPECT_EQ(b.uiBattle->inventorySelector->object().localPosition().x, 2000);
    EXPECT_TRUE(b.uiBattle->inventoryTextName->text.empty());
    EXPECT_TRUE(b.uiBattle->inventoryTextDescription->text.empty());
    t.click("useItem");
    EXPECT_EQ(t.gm().inventory[2], 0);
    EXPECT_GT(t.at(0).health, 1);
}

TEST(BattleItems, ArtifactIsNotUsedUp) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    t.gm().inventory[1] = 3;
    t.click("setItem");
    t.click("inventorySlector_1");
    t.click("useItem");
    EXPECT_EQ(t.gm().inventory[1], 3);
    EXPECT_EQ(b.indexInventory, -1);
    EXPECT_TRUE(b.isPlayable);
    t.seconds(1);
    EXPECT_EQ(b.indexTurn, 0);
    t.click("PASS");
    EXPECT_EQ(b.indexTurn, 1);
}
