// The menu's start-up and window frame [menu]: a first start (language window, the start
// window waiting for its button, sign-in after it), a return after a battle (results,
// achievements in their order, the item-won window), the rate prompt at 3, the screen
// adjustment, the close wait that a quick reopen does not cancel, floating-text parents and
// their life, their rise and fade (a dark text on a light plate), and the language choice saved
// for the next start.
#include <gtest/gtest.h>

#include "fixtures/menu/MenuWorld.h"
#include "menu/FloatRise.h"

using menu_tests::MenuWorld;
using menu_tests::StartWindows;

TEST(MenuStartup, FirstStartAsksTheLanguageAndWaitsForTheStartButton) {
    MenuWorld t;
    t.enter({}, {}, StartWindows::Shown);
    EXPECT_TRUE(t.ui().frameLanguage->activeSelf());
    t.click("setLanguageButton_0");
    EXPECT_FALSE(t.ui().frameLanguage->activeSelf());
    EXPECT_EQ(t.ui().textStartApp->text, "en L2");
    t.seconds(5);
    EXPECT_TRUE(t.ui().frameStart->activeSelf());
    EXPECT_TRUE(t.recorded().calls.empty()) << "no sign-in before the start window goes";

    t.sounds();
    t.click("closeStartHUD");
    EXPECT_EQ(t.sounds(), std::vector<std::string>{"start"});
    EXPECT_EQ(t.ui().startAnimator->current(), "SLIDE_R");
    EXPECT_TRUE(t.gm().startOpened);
    t.seconds(1);
    EXPECT_FALSE(t.ui().frameStart->activeSelf());
    t.frames(1);  // the client answers between frames
    // The scripted client refuses the sign-in: the account says so once, in red, on the main
    // screen.
    EXPECT_EQ(t.recorded().calls,
              (std::vector<std::string>{"initialize", "debugLog off", "activate", "authenticate"}));
    ASSERT_EQ(t.floating().size(), 1u);
    EXPECT_EQ(t.floating()[0]->text, "en K7");
    EXPECT_EQ(t.floating()[0]->colorText, RUK_Menu::red);
    EXPECT_EQ(t.floating()[0]->object().parent(), &t.ui().canvasHUD->object());
    EXPECT_EQ(t.menu().charListHerosMaster.size(), 4u);
}

TEST(MenuStartup, ReturnAfterABattleReportsTheResultsThenOpensTheItemWon) {
    struct Case {
        int itemWon;
        std::string boss;
        int failed;
        std::vector<std::string> achievements;
    };
    // Item 3 is the artifact.
    const Case cases[] = {
        {3, "129", 5, {"A11", "A2", "A7"}},
        {0, "117", 5, {"A11"}},  // no loot: no item or boss achievement
        {1, "137", 6, {"A8"}},
        {0, "137", 0, {}},
    };
    for (const auto& c : cases) {
        MenuWorld t;
        t.enter(
            [&](RUK_GameMaster& gm) {
                menu_tests::returning(gm);
                gm.itemWon = c.itemWon;
                gm.bossName = c.boss;
                gm.levelsFailed = c.failed;
            },
            {}, StartWindows::Shown);
        EXPECT_EQ(t.world.findAny("Text_Info_Battle")->get<engine::Label>()->text, "en N9");
        t.seconds(1.2f);  // 2 s after the start-up began
        EXPECT_TRUE(t.ui().frameStart->activeSelf());
        EXPECT_TRUE(t.recorded().achievements.empty());
        t.seconds(1.2f);
        EXPECT_FALSE(t.ui().frameStart->activeSelf());
        EXPECT_EQ(t.recorded().achievements, c.achievements) << c.itemWon << " " << c.boss;
        EXPECT_EQ(t.ui().frameItemWon->activeSelf(), c.itemWon > 0);
        EXPECT_EQ(t.gm().itemWon, 0);
        if (c.itemWon > 0) {
            EXPECT_EQ(t.ui().animItemWon->current(), "OPEN");
            EXPECT_EQ(t.ui().textItemWon->text, "en T9 en I" + std::to_string(c.itemWon));
            EXPECT_EQ(t.ui().imageItemWon->sprite, "item" + std::to_string(c.itemWon));
            t.click("closeItem");
            t.seconds(0.25f);
            EXPECT_FALSE(t.ui().frameItemWon->activeSelf());
        }
    }
}

TEST(MenuStartup, ItemTwentyAndAnUnknownLootId) {
    {
        Catalogue c = menu_tests::menuCatalogue();
        c.itemList[2].id = 20;  // the artifact
        MenuWorld t(c);
        // enter() waits until the start window has gone, and the results come as it goes.
        t.enter([](RUK_GameMaster& gm) {
            menu_tests::returning(gm);
            gm.itemWon = 20;
            gm.bossName = "117";
        });
        EXPECT_EQ(t.recorded().achievements, (std::vector<std::string>{"A2", "A4", "A6"}));
    }

    // A loot id the catalogue does not have: nothing reported, no window, and it is let go.
    MenuWorld u;
    u.enter([](RUK_GameMaster& gm) {
        menu_tests::returning(gm);
        gm.itemWon = 77;
        gm.bossName = "117";
    });
    EXPECT_TRUE(u.recorded().achievements.empty());
    EXPECT_FALSE(u.ui().frameItemWon->activeSelf());
    EXPECT_EQ(u.gm().itemWon, 0);
}

TEST(MenuStartup, RatePromptFromThreeWinsAndItsCountIsNotSaved) {
    for (int trys : {2, 3}) {
        MenuWorld t;
        t.enter([&](RUK_GameMaster& gm) { gm.appTrys = uint8_t(trys); }, {}, StartWindows::Shown);
        EXPECT_EQ(t.ui().frameRateApp->activeSelf(), trys == 3);
        EXPECT_EQ(t.gm().appTrys, trys == 3 ? 0 : 2);
        if (trys == 3) {
            t.gm().flushSaves();
            EXPECT_FALSE(t.world.log.contains("Saved."));
            t.answer();  // the first start's windows are over the prompt
            EXPECT_TRUE(t.ui().frameRateApp->activeSelf());
            std::string opened;
            t.world.platform.openURL = [&](const std::string& a) {
                opened = a;
                return true;
            };
            t.click("rateYES");
            EXPECT_FALSE(t.ui().frameRateApp->activeSelf());
            EXPECT_EQ(opened, t.menu().storePageAddress);
        }
    }
}

TEST(MenuStartup, ScreenAdjustmentByWholeRatio) {
    struct Case {
        int w, h;
        float size;
    };
    const Case cases[] = {
        {100, 199, 5.1f}, {100, 200, 5.75f}, {200, 100, 5.1f}, {1080, 2340, 5.75f}};
    for (const auto& c : cases) {
        MenuWorld t;
        t.world.screenWidth = c.w;
        t.world.screenHeight = c.h;
        t.enter();
        EXPECT_FLOAT_EQ(t.ui().myCam->orthographicSize, c.size) << c.w << "x" << c.h;
        EXPECT_EQ(t.world.time.targetFrameRate, 300);
    }
}

TEST(MenuStartup, ReopeningWithinTheCloseWaitStillEndsHidden) {
    MenuWorld t;
    t.enter(menu_tests::returning);
    t.click("openInfo");
    EXPECT_EQ(t.ui().infoAnimator->current(), "OPEN");
    t.click("closeInfo");
    // Within the 0.22 s the closing window still covers the button, where no tap reaches it:
    // pressed through the window, the handler shows that a reopen does not cancel the close.
    t.click("openInfo", engine::Reach::ThroughCovers);
    EXPECT_TRUE(t.ui().infoFrame->activeSelf());
    t.seconds(0.25f);
    EXPECT_FALSE(t.ui().infoFrame->activeSelf());
}

TEST(MenuStartup, FloatingTextsGoUnderTheirCanvasAndLiveFourSeconds) {
    MenuWorld t;
    t.enter({}, {}, StartWindows::Shown);  // no sign-in, so only these texts float
    RUK_UIMenu& ui = t.ui();
    const engine::Object* parents[] = {&ui.canvasHUD->object(),    &ui.canvasStats->object(),
                                       &ui.canvasShop->object(),   &ui.canvasInventory->object(),
                                       &ui.canvasFrames->object(), nullptr};
    const int args[] = {0, 1, 2, 3, 4, 7};
    for (int i = 0; i < 6; ++i) {
        t.menu().showFlotatingText("text " + std::to_string(i), RUK_Menu::yellow, args[i]);
        auto texts = t.floating();
        EXPECT_EQ(texts.back()->object().parent(), parents[i]) << args[i];
        EXPECT_EQ(texts.back()->object().localScale(), engine::Vec3(0.8f, 0.8f, 1));
    }
    t.frames(1);
    EXPECT_EQ(t.floating().size(), 6u);
    EXPECT_EQ(t.floating()[0]->object().get<RUK_Text>()->meshText->text, "text 0");
    t.seconds(3.9f);
    EXPECT_EQ(t.floating().size(), 6u);
    t.seconds(0.15f);
    EXPECT_TRUE(t.floating().empty());
}

TEST(MenuStartup, AFloatingTextRisesFadesAndADarkOneGetsALightPlate) {
    MenuWorld t;
    t.enter({}, {}, StartWindows::Shown);
    struct Case {
        engine::Color color;
        std::string plate;  // the plate's picture: a dark text's is a plain light one
        float plateRed;
        float shadeRed;
    };
    const Case cases[] = {{RUK_Menu::yellow, "panel", 0.05f, 0.03f},
                          {RUK_Menu::blue, "", 0.93f, 1}};
    for (const Case& c : cases) {
        t.menu().showFlotatingText("float", c.color, 0);
        engine::Object& o = t.floating().back()->object();
        const FloatRise& rise = *o.get<FloatRise>();
        t.frames(1);
        const float y = o.localPosition().y;
        EXPECT_EQ(rise.plate->sprite, c.plate);
        EXPECT_NEAR(rise.plate->color.r, c.plateRed, 1e-5f);
        EXPECT_NEAR(rise.shade->color.r, c.shadeRed, 1e-5f);
        EXPECT_EQ(rise.shade->text, "float") << "the shade copies the face";
        t.seconds(2.5f);
        EXPECT_NEAR(o.localPosition().y - y, 100, 3);  // 40 a second
        EXPECT_FLOAT_EQ(rise.face->color.a, 1);
        t.seconds(1.0f);  // half its last second
        EXPECT_NEAR(rise.face->color.a, 0.5f, 0.05f);
        EXPECT_NEAR(rise.shade->color.a, 0.85f * rise.face->color.a, 1e-5f);
        EXPECT_NEAR(rise.plate->color.a, 0.8f * rise.face->color.a, 1e-5f);
        t.seconds(1.0f);
    }
}

TEST(MenuStartup, SpanishIsSavedAndTheNextStartAsksNoMore) {
    testing_support::TempDir data;
    {
        MenuWorld t;
        t.world.platform.dataFolder = data.path();
        t.language = 1;
        t.enter();
        EXPECT_EQ(t.gm().language, Language::es);
        EXPECT_EQ(t.ui().textFightBattle->text, "es L3");
        EXPECT_EQ(t.ui().textButtonAccount->text, "es K4");
        EXPECT_EQ(t.world.findAny("openInventory_caption")->get<engine::Label>()->text, "es M4");
        DatosAGuardar d;
        ASSERT_TRUE(t.savedFile(&d));
        EXPECT_EQ(d.languageSelection, 1);
        EXPECT_TRUE(d.languageSaved);
    }
    MenuWorld t;
    t.world.platform.dataFolder = data.path();
    t.enter({}, {}, StartWindows::Shown);
    EXPECT_FALSE(t.ui().frameLanguage->activeSelf());
    EXPECT_EQ(t.ui().textStatsHealth->text, "es L8");
}

TEST(MenuStartup, TheFrameShowsCoinsAndGemsTheScoreIsLoggedAndExitQuits) {
    MenuWorld t;
    t.enter();
    // Default progress: 15 coins. Heroes h = 1..4 have h + 3 + 2 + (2 + h) + (1 + h) points.
    EXPECT_EQ(t.ui().menuTextGold->text, "15");
    EXPECT_EQ(t.ui().menuTextGem->text, "0");
    EXPECT_TRUE(t.world.log.contains("Score: " + std::to_string(3 * 10 + 8 * 4 - 72)));
    t.gm().coins = 99;
    t.frames(1);
    EXPECT_EQ(t.ui().menuTextGold->text, "99");
    EXPECT_TRUE(t.menu().isFullInventory);
    t.click("exitApp");
    EXPECT_TRUE(t.world.platform.quitRequested);
}
