// The hero sheet [menu]: health and mana from stamina and intellect, experience against the
// table or the maximum level, spending points (the refusal, the score submitted once when the
// last point goes, the roster marker), and the spell panel's mana and value texts.
#include <gtest/gtest.h>

#include "fixtures/menu/MenuWorld.h"

using menu_tests::MenuWorld;

TEST(MenuSheet, FiguresFromTheSavedRecord) {
    struct Case {
        int level, exp, stamina, intellect;
        std::string health, mana, expText;
    };
    // Health works out as 15 for each level and stamina point together, and mana as 10 for each
    // level and intellect point. Level 1 with stamina 5 and intellect 3 gives 15 * 6 = 90 and 10 *
    // 4 = 40. Level 10 shows the maximum-level words instead of a fraction, and level 12 shows the
    // bare experience.
    const Case cases[] = {
        {1, 0, 5, 3, "90", "40", "0 / 150"},
        {3, 40, 1, 1, "60", "40", "40 / 750"},
        {10, 0, 0, 0, "150", "100", "en TXT_MAX_LEVEL"},
        {12, 7, 0, 0, "180", "120", "7"},  // past the table (an edited save): no read past it
    };
    for (const auto& c : cases) {
        MenuWorld t;
        // The record is edited before the sheet is opened, so the texts must come from these
        // values.
        t.enter({}, [&](RUK_GameMaster& gm) {
            auto& r = gm.charData[0];
            r.level = c.level;
            r.exp = c.exp;
            r.stamina = c.stamina;
            r.intellect = c.intellect;
        });
        t.click("openChar_0");
        RUK_UIMenu& ui = t.ui();
        EXPECT_EQ(ui.statsTextHealthChar->text, c.health) << c.level;
        EXPECT_EQ(ui.statsTextManaChar->text, c.mana) << c.level;
        EXPECT_EQ(ui.statsTextExpChar->text, c.expText) << c.level;
        EXPECT_EQ(ui.statsTextLevelChar->text, std::to_string(c.level));
    }
}

TEST(MenuSheet, SpendingPointsRaisesAStatisticAndTheLastOneSubmitsTheScore) {
    MenuWorld t;
    t.enter({}, [](RUK_GameMaster& gm) {
        auto& r = gm.charData[0];
        r.stamina = 5;
        r.intellect = 3;
        r.skills = 2;
    });
    RUK_UIMenu& ui = t.ui();
    // The marker is already on before the sheet opens, because two points are unspent.
    EXPECT_TRUE(ui.menuImageSkill[0]->enabled);
    t.click("openChar_0");
    EXPECT_EQ(ui.statsTextHealthChar->text, "90");
    t.log();
    // One point of stamina moves health by 15, from 90 to 105, and the open sheet must show it
    // without being reopened.
    t.click("addSkillPoints_3");
    EXPECT_EQ(ui.statsTextHealthChar->text, "105");
    EXPECT_EQ(ui.statsTextStaminaChar->text, "6");
    EXPECT_EQ(ui.statsTextSkillChar->text, "1");
    // Flushed first, so that a save still pending is in the log when it is checked.
    t.gm().flushSaves();
    EXPECT_TRUE(t.world.log.contains("Saved."));
    // One point is left, so no score goes out yet and the marker stays on.
    EXPECT_TRUE(t.recorded().scores.empty());
    EXPECT_TRUE(ui.menuImageSkill[0]->enabled);

    t.click("addSkillPoints_0");
    EXPECT_EQ(t.gm().charData[0].critical, 2);
    EXPECT_FALSE(ui.menuImageSkill[0]->enabled);
    ASSERT_EQ(t.recorded().scores.size(), 1u);
    // The submitted score equals the one computed afterwards, so it has to include the last point.
    EXPECT_EQ(t.recorded().scores[0], t.menu().getScore());

    // Drops the sounds of the earlier clicks, so the exact comparison below sees only the refusal.
    t.sounds();
    t.click("addSkillPoints_4");
    EXPECT_EQ(t.sounds(), std::vector<std::string>{"refuse"});
    EXPECT_EQ(t.lastFloating(), "en N7");
    EXPECT_EQ(t.floating().back()->object().parent(), &ui.canvasStats->object());
    EXPECT_EQ(t.gm().charData[0].intellect, 3);
    // Still one: a refused press must not submit the score again.
    EXPECT_EQ(t.recorded().scores.size(), 1u);
}

TEST(MenuSheet, ScoreIsEveryStatisticLessSeventyTwo) {
    MenuWorld t(menu_tests::menuCatalogue(3));
    t.enter({}, [](RUK_GameMaster& gm) {
        const int sums[3] = {20, 30, 40};
        for (int i = 0; i < 3; ++i) {
            auto& r = gm.charData[size_t(i)];
            // Each record has a single nonzero statistic, so the total is 20 + 30 + 40 - 72 = 18.
            // The 1 after the id adds nothing to it.
            r = CharaterSave(r.name, r.id, 1, 0, sums[i], 0, 0, 0, 0, 0, i == 0);
        }
    });
    EXPECT_EQ(t.menu().getScore(), 18);
}

TEST(MenuSheet, SpellPanelScalesManaAndValueByLevel) {
    struct Case {
        float value;
        int mana, level;
        std::string manaText, valueText;
        SpellType type;
        std::string typeText;
    };
    // Mana is cost times level, 4 * 3 = 12. The value is rounded up before it is multiplied: 2.3
    // becomes 3, and 3 * 3 = 9, where rounding 6.9 afterwards would give 7.
    const Case cases[] = {
        {2.3f, 4, 3, "en B5: <size=180>12</size>", "9", SpellType::Throw, "en B6 en B7"},
        {5, 1, 2, "en B5: <size=180>2</size>", "10", SpellType::Heal, "en B6 en B10"},
    };
    for (const auto& c : cases) {
        Catalogue cat = menu_tests::menuCatalogue();
        RUK_Spell& s = cat.spellList[1];
        s.value = c.value;
        s.manaCost = c.mana;
        s.spellType = c.type;
        s.spellIcon = "spell2";
        s.descriptionBefore = "S1";
        s.descriptionAfter = "S3";
        // Built only once the spell is fully edited, since the world takes its content from this
        // catalogue.
        MenuWorld t(cat);
        t.enter({}, [&](RUK_GameMaster& gm) { gm.charData[0].level = c.level; });
        t.click("openChar_0");
        EXPECT_FALSE(t.ui().canvasSpell->activeSelf());
        t.click("openSpell_1");
        RUK_UIMenu& ui = t.ui();
        EXPECT_TRUE(ui.canvasSpell->activeSelf());
        EXPECT_EQ(ui.spellTextName->text, "en S2");
        EXPECT_EQ(ui.spellImageIcon->sprite, "spell2");
        EXPECT_EQ(ui.spellTextMana->text, c.manaText);
        EXPECT_EQ(ui.spellTextType->text, c.typeText);
        EXPECT_EQ(ui.spellTextDescription->text, "en S1 <size=180>" + c.valueText + "</size>en S3");
        // The character sheet moves down while the spell panel is open and comes back up when it
        // closes.
        EXPECT_EQ(ui.statsAnimatorChar->current(), "DOWN");
        t.click("closeSpell");
        EXPECT_EQ(ui.statsAnimatorChar->current(), "UP");
        EXPECT_FALSE(ui.canvasSpell->activeSelf());
    }
}
