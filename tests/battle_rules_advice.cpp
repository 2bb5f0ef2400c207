// The defeat window's advice [battle]: the first hint that applies, in order (unspent points,
// a party below the recommended level, an artifact left in the inventory, no potion, armour),
// and its two lines with the words filled in.
#include <gtest/gtest.h>

#include "battle/rules/Advice.h"

using namespace rules;

TEST(BattleRulesAdvice, FirstHintThatAppliesAndItsLines) {
    std::vector<RUK_Item> items(3);
    items[0].id = 1;
    items[0].itemType = ItemType::Health;
    items[1].id = 12;
    items[1].itemType = ItemType::Artifact;
    items[2].id = 6;
    items[2].itemType = ItemType::Artifact;
    struct Case {
        int skills, level, recommended, levelIndex;
        std::vector<int32_t> inventory, artifacts;
        const char* key;
    } cases[] = {
        {1, 3, 5, 4, {1}, {0, 0, 0}, "ADVICE_SKILLS"},
        {0, 3, 5, 4, {1, 12}, {0, 0, 0}, "ADVICE_REPLAY"},
        {0, 3, 5, 0, {1, 12}, {0, 0, 0}, "ADVICE_ARTIFACT"},  // no level before the first
        {0, 5, 5, 4, {1, 12}, {0, 0, 0}, "ADVICE_ARTIFACT"},
        {0, 5, 5, 4, {1, 12}, {12, 0, 0}, "ADVICE_ARMOUR"},   // equipped already
        {0, 5, 5, 4, {12, 6}, {12, 6, 7}, "ADVICE_POTIONS"},  // every slot taken
        {0, 6, 0, 4, {1}, {0, 0, 0}, "ADVICE_ARMOUR"},
    };
    for (const auto& c : cases) {
        CharaterSave hero;
        hero.level = c.level;
        hero.skills = c.skills;
        std::vector<const CharaterSave*> party{&hero, &hero, &hero};
        const DefeatAdvice a =
            defeatAdvice(party, c.levelIndex, c.recommended, c.inventory, c.artifacts, items);
        EXPECT_EQ(a.key, c.key) << c.skills << " " << c.level << " " << c.recommended;
        EXPECT_EQ(a.partyLevel, c.level);
    }

    auto word = [](const std::string& key) {
        if (key == "DEFEAT_RECOMMENDED")
            return std::string("Recommended level {0}, your party {1}");
        if (key == "ADVICE_REPLAY") return std::string("Replay level {0} to gain experience.");
        return key;
    };
    CharaterSave a3, a4;
    a3.level = 3;
    a4.level = 4;
    const DefeatAdvice replay = defeatAdvice({&a3, &a4, &a4}, 7, 5, {1}, {0, 0, 0}, items);
    EXPECT_EQ(defeatAdviceText(replay, word),
              "Recommended level 5, your party 3\nReplay level 7 to gain experience.")
        << "the mean level rounded down; the level before the 8th is the 7th";
    const DefeatAdvice none = defeatAdvice({&a4}, 7, 0, {1}, {12, 0, 0}, items);
    EXPECT_EQ(defeatAdviceText(none, word), "ADVICE_ARMOUR") << "no level stored, no first line";
}
