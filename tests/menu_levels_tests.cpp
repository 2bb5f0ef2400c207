// Level select and loading [menu]: the fight button's refusal for an incomplete party, the
// level buttons' colours and locks, the map sections, a locked level (and one the table does
// not have) refused with the tip changed, the enemies copied to the battle's own length, and
// the loading bar's figures up to the battle.
#include <gtest/gtest.h>

#include <set>

#include "fixtures/menu/MenuWorld.h"

using menu_tests::MenuWorld;
using menu_tests::StartWindows;

TEST(MenuLevels, FightNeedsAFullParty) {
    MenuWorld t;
    t.enter({}, [](RUK_GameMaster& gm) { gm.heroSelected = {1, 0, 3}; });
    t.sounds();
    t.click("fight");
    EXPECT_FALSE(t.ui().levelFrame->activeSelf());
    EXPECT_EQ(t.lastFloating(), "en N6");
    EXPECT_EQ(t.floating().back()->colorText, RUK_Menu::white);
    EXPECT_EQ(t.floating().back()->object().parent(), &t.ui().canvasHUD->object());
    EXPECT_TRUE(t.sounds().empty());

    t.gm().heroSelected = {1, 2, 3};
    t.click("fight");
    RUK_UIMenu& ui = t.ui();
    EXPECT_TRUE(ui.levelFrame->activeSelf());
    EXPECT_EQ(ui.levelAnimator->current(), "OPEN");
    EXPECT_EQ(t.sounds(), std::vector<std::string>{"start"});
    EXPECT_EQ(ui.textSplashLevel->text, "en SEC_A");
    EXPECT_EQ(ui.splashLevelAnimator->current(), "MEADOWS");
}

TEST(MenuLevels, ButtonsColouredByTypeAndUnlockedLevelsLoseTheirLock) {
    Catalogue c = menu_tests::menuCatalogue();
    c.levelsData[3].type = LevelType::miniBoss;
    c.levelsData[4].type = LevelType::boss;
    MenuWorld t(c);
    t.enter({}, [](RUK_GameMaster& gm) { gm.isDisponible[3] = true; });
    RUK_UIMenu& ui = t.ui();
    // The default progress opens levels 0 to 2; here level 3 too.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(ui.levelsImageLocked[i]->enabled, i == 4) << i;
        EXPECT_EQ(ui.levelsImageFrame[i]->color,
                  ui.levelsEpicityColor[size_t(c.levelsData[i].type)])
            << i;
    }
}

TEST(MenuLevels, MapSectionsMoveTheSelectorAndNameTheBattlesSection) {
    MenuWorld t;
    t.enter({}, [](RUK_GameMaster& gm) { gm.heroSelected = {1, 2, 3}; });
    t.click("fight");
    t.click("levelPosition_1");
    RUK_UIMenu& ui = t.ui();
    EXPECT_EQ(t.gm().indexLevelBloque, 1);
    EXPECT_EQ(ui.textSplashLevel->text, "en SEC_B");
    EXPECT_EQ(ui.splashLevelAnimator->current(), "CRYPT");
    EXPECT_FLOAT_EQ(ui.splashLevelAnimator->transition(), 0.5f);
    EXPECT_EQ(ui.imageSplashLevel->sprite, "map_crypt");
    EXPECT_EQ(ui.imageSplashSelector->localPosition(), engine::Vec3(0, -575, 0));
    t.menu().levelPosition(9);  // no such section: nothing changes
    EXPECT_EQ(t.gm().indexLevelBloque, 1);
    t.click("closeLevelFrame");
    EXPECT_EQ(ui.levelAnimator->current(), "CLOSE");
    t.seconds(0.25f);
    EXPECT_FALSE(ui.levelFrame->activeSelf());
}

TEST(MenuLevels, LockedOrUnknownLevelsAreRefusedAndChangeOnlyTheTip) {
    MenuWorld t;
    t.enter({}, [](RUK_GameMaster& gm) { gm.heroSelected = {1, 2, 3}; });
    t.click("fight");
    t.sounds();
    std::set<std::string> tips;
    for (int i = 0; i < 6; ++i) {
        t.ui().tipText->text = "";
        t.menu().playGameLevel(i % 2 ? 4 : 99);
        tips.insert(t.ui().tipText->text);
        EXPECT_EQ(t.ui().tipText->text.rfind("en TIP_", 0), 0u);
    }
    EXPECT_EQ(t.sounds(), std::vector<std::string>(6, "refuse"));
    EXPECT_GT(tips.size(), 1u);
    t.seconds(2);
    EXPECT_EQ(t.world.activeScene(), "MENU");
    EXPECT_FALSE(t.ui().frameLoading->activeSelf());
    EXPECT_EQ(t.gm().indexLevel, 0);
}

TEST(MenuLevels, EnemiesAreCopiedToTheBattlesOwnLength) {
    Catalogue c = menu_tests::menuCatalogue();
    c.levelsData[1].enemies = {12, 0, 12, 30, 99};
    c.settings.gameMaster.enemySelected = {0, 0, 0, 0};
    MenuWorld t(c);
    t.enter({}, [](RUK_GameMaster& gm) { gm.heroSelected = {1, 2, 3}; });
    t.click("fight");
    t.click("playGameLevel_1");
    EXPECT_EQ(t.gm().enemySelected, (std::vector<int32_t>{12, 0, 12, 30}));
    EXPECT_EQ(t.gm().indexLevel, 1);
    EXPECT_TRUE(t.ui().frameLoading->activeSelf());
    EXPECT_FALSE(t.ui().levelFrame->activeSelf());
}

TEST(MenuLevels, LoadingBarFillsHoldsFullForASecondThenTheBattleShows) {
    MenuWorld t(menu_tests::withBodies(menu_tests::menuCatalogue()));
    t.enter({}, [](RUK_GameMaster& gm) { gm.heroSelected = {1, 2, 3}; });
    t.click("fight");
    t.click("playGameLevel_0");
    RUK_UIMenu& ui = t.ui();
    // From the frame after the press the engine reports 0, 0.3, 0.6, then 0.9, one step a
    // frame; the bar shows progress / 0.9.
    std::vector<float> fills;
    for (int i = 0; i < 5; ++i) {
        t.frames(1);
        fills.push_back(ui.loadingBar->fillAmount);
    }
    EXPECT_FLOAT_EQ(fills[0], 0);
    EXPECT_NEAR(fills[1], 1 / 3.0f, 1e-6);
    EXPECT_NEAR(fills[2], 2 / 3.0f, 1e-6);
    EXPECT_FLOAT_EQ(fills[3], 1);
    EXPECT_FLOAT_EQ(fills[4], 1);
    t.seconds(0.95f);
    EXPECT_EQ(t.world.activeScene(), "MENU");
    EXPECT_FLOAT_EQ(t.ui().loadingBar->fillAmount, 1);
    t.seconds(0.1f);
    EXPECT_EQ(t.world.activeScene(), "MAIN");
    EXPECT_EQ(t.gm().heroSelected, (std::vector<int32_t>{1, 2, 3}));
}

TEST(MenuLevels, WindowsAndTheLoadingPanelTakeEveryTouch) {
    MenuWorld t;
    t.enter(
        {},
        [](RUK_GameMaster& gm) {
            gm.heroSelected = {1, 2, 3};
        },
        StartWindows::Shown);
    engine::ScreenRect buy = t.world.findAny("openChar_3")->screenRect();
    const engine::Vec2 roster{buy.x + buy.w / 2, buy.y + buy.h / 2};
    auto top = [&] {
        auto hits = t.world.uiUnderPoint(roster);
        return hits.empty() ? std::string() : hits.front()->name;
    };
    // The language window over the start window, the start window over the menu.
    EXPECT_EQ(top(), "frameLanguage_panel");
    t.click("setLanguageButton_0");
    EXPECT_EQ(top(), "closeStartHUD");
    t.click("closeStartHUD");
    t.seconds(1.1f);
    EXPECT_EQ(top(), "openChar_3");
    t.click("fight");
    EXPECT_EQ(top(), "levelFrame_panel");
    t.click("playGameLevel_0");
    // A touch on the roster while the battle loads reaches the loading panel, not a purchase.
    EXPECT_EQ(top(), "frameLoading");
    engine::Input touch;
    touch.pointerDown = touch.pointerHeld = true;
    touch.pointer = roster;
    t.world.step(touch, 1.0f / 60);
    EXPECT_FALSE(t.ui().canvasStats->enabled);
}
