// Hero rules shared by the battle and the menu [state]:
// - maximum health and mana from level and statistics, large values without overflow
// - a spell's mana cost per caster level, and the names of the spell kinds
// - a spell's shown value: rounded up, then per caster level
// - artifact bonuses: critical adds up, hit and armour take the highest slot; empty slots,
//   unknown ids and potions add nothing; an id listed twice uses its first record
#include <gtest/gtest.h>

#include <limits>

#include "state/rules/Hero.h"

using namespace rules;

TEST(StateRulesHero, MaximumHealthAndMana) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t level, stat;
        int64_t health, mana;
    } cases[] = {
        {3, 4, 105, 70},
        {1, 5, 90, 60},
        {1, 3, 60, 40},
        {2, 3, 75, 50},
        {0, 0, 0, 0},
        {10, 0, 150, 100},
        {kMax, kMax, 15 * 2 * int64_t(kMax), 10 * 2 * int64_t(kMax)},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(maxHealth(k.level, k.stat), k.health) << k.level << " " << k.stat;
        EXPECT_EQ(maxMana(k.level, k.stat), k.mana) << k.level << " " << k.stat;
    }
}

TEST(StateRulesHero, ManaCostAndSpellKindNames) {
    EXPECT_EQ(spellManaCost(4, 3), 12);
    EXPECT_EQ(spellManaCost(0, 9), 0);
    EXPECT_EQ(spellManaCost(std::numeric_limits<int32_t>::max(), 2),
              2 * int64_t(std::numeric_limits<int32_t>::max()));
    EXPECT_STREQ(spellTypeName(SpellType::Throw), "Throw");
    EXPECT_STREQ(spellTypeName(SpellType::Physical), "Physical");
    EXPECT_STREQ(spellTypeName(SpellType::Shield), "Shield");
    EXPECT_STREQ(spellTypeName(SpellType::Heal), "Heal");
}

TEST(StateRulesHero, ShownSpellValueIsRoundedUpThenPerLevel) {
    struct Case {
        float value;
        int32_t level;
        int64_t shown;
    } cases[] = {{10, 1, 10}, {10, 3, 30}, {2.5f, 2, 6}, {2.2f, 3, 9}, {0.1f, 4, 4}, {7, 0, 0}};
    for (const auto& k : cases)
        EXPECT_EQ(shownSpellValue(k.value, k.level), k.shown) << k.value << " x " << k.level;
}

TEST(StateRulesHero, ArtifactBonuses) {
    auto item = [](int32_t id, ItemType type, ItemStats stats, float value) {
        RUK_Item i;
        i.id = id;
        i.itemType = type;
        i.itemStats = stats;
        i.value = value;
        return i;
    };
    const std::vector<RUK_Item> items{
        item(1, ItemType::Health, ItemStats::None, 0.5f),
        item(10, ItemType::Artifact, ItemStats::Critical, 2),
        item(11, ItemType::Artifact, ItemStats::Critical, 3),
        item(12, ItemType::Artifact, ItemStats::Hit, 5),
        item(13, ItemType::Artifact, ItemStats::Hit, 4),
        item(14, ItemType::Artifact, ItemStats::Armor, 1),
        item(15, ItemType::Artifact, ItemStats::Hit, 6),
        item(16, ItemType::Artifact, ItemStats::Armor, 2.5f),
        item(16, ItemType::Artifact, ItemStats::Critical, 9),  // a second record of id 16
    };
    struct Case {
        std::vector<int32_t> artifacts;
        ArtifactBonus bonus;
    } cases[] = {
        {{10, 11, 12}, {5, 5, 0}},
        {{13, 14, 15}, {0, 6, 1}},  // slot 2 replaces slot 0
        {{15, 0, 13}, {0, 4, 0}},   // the highest slot counts, not the highest value
        {{0, 0, 0}, {0, 0, 0}},
        {{99, -3, 1}, {0, 0, 0}},  // an unknown id, a negative one, a
                                   // potion
        {{16, 14}, {0, 0, 1}},
        {{14, 16}, {0, 0, 2.5f}},
        {{}, {0, 0, 0}},
    };
    for (const auto& k : cases) {
        const ArtifactBonus b = artifactBonuses(k.artifacts, items);
        EXPECT_EQ(b, k.bonus) << testing::PrintToString(k.artifacts) << " -> " << b.critical << " "
                              << b.hit << " " << b.armor;
    }
}
