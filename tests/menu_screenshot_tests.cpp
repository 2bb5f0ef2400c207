// Every menu window drawn through the headless front end with the shipped content, at 1080x1920
// and 540x960, in English and Spanish [menu]. A few pixels are probed: the fight button is
// green, a locked level shows its golden lock and an open one none, the loading bar's fill is
// lit and its empty part dark. With TRIAD_SHOT_DIR set the pictures are kept there for a person
// to look at.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "fixtures/menu/MenuShots.h"

using menu_tests::MenuWorld;
using menu_tests::Picture;
using menu_tests::Shots;

TEST(MenuScreenshot, EveryWindowAtBothSizesInBothLanguages) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}})
        for (int language : {0, 1}) {
            Shots t(w, h, language);
            t.enter(
                {}, [](RUK_GameMaster& gm) { gm.isDisponible[3] = true; },
                menu_tests::StartWindows::Shown);
            t.shot("language");
            t.click("setLanguageButton_" + std::to_string(language));
            t.shot("start");
            t.click("closeStartHUD");
            t.seconds(1.2f);
            {
                Picture p(t.shot("main"));
                ASSERT_NE(p.s, nullptr) << IMG_GetError();
                engine::ScreenRect f = t.rect("fight");
                auto c = p.at(f.x + f.w * 0.1f, f.y + f.h * 0.5f);
                EXPECT_GT(c[1], c[0] + 40) << t.tag << ": the fight button is green";
            }
            t.seconds(4);  // the sign-in text gone
            t.click("openChar_3");
            t.seconds(0.3f);
            t.shot("sheet-locked");
            t.click("buyChar");
            t.shot("sheet-refusal");
            t.click("closeChar");
            t.seconds(0.3f);
            t.click("openChar_0");
            t.click("openSpell_0");
            t.seconds(0.3f);
            t.shot("sheet-spell");
            t.click("closeSpell");
            t.click("addCharToList");
            for (const char* hero : {"openChar_1", "openChar_2"}) {
                t.seconds(0.3f);
                t.click(hero);
                t.click("addCharToList");
            }
            t.seconds(1);
            t.click("selectCharToRemove_1");
            t.shot("party-remove");
            t.click("noRemoveButton");
            t.click("fight");
            t.seconds(0.3f);
            {
                Picture p(t.shot("levels"));
                // The golden body of the lock, left of its keyhole; level 3 is open.
                engine::ScreenRect locked = t.rect("levelsImageLocked_5");
                engine::ScreenRect open = t.rect("levelsImageLocked_3");
                auto l = p.at(locked.x + locked.w * 0.3f, locked.y + locked.h * 0.7f);
                auto o = p.at(open.x + open.w * 0.3f, open.y + open.h * 0.7f);
                EXPECT_TRUE(l[0] > 180 && l[1] > 140 && l[2] < 120) << t.tag;
                EXPECT_FALSE(o[0] > 180 && o[1] > 140 && o[2] < 120) << t.tag;
            }
            t.click("closeLevelFrame");
            t.seconds(0.3f);

            RUK_UIMenu& ui = t.ui();
            RUK_Menu& m = t.menu();
            m.openInfo();
            t.seconds(0.3f);
            t.shot("info");
            m.closeInfo();
            m.openADS();
            t.seconds(0.3f);
            t.shot("ads");
            m.closeADS();
            m.openAccount();
            t.seconds(0.3f);
            t.shot("account");
            m.closeAccount();
            t.seconds(0.3f);
            ui.frameRateApp->setActive(true);
            t.shot("rate");
            ui.frameRateApp->setActive(false);
            ui.frameItemWon->setActive(true);
            ui.animItemWon->crossFade("OPEN", 0);
            ui.imageItemWon->sprite = "item_leather_charm";
            ui.textItemWon->text = t.gm().getWord("T9") + " " + t.gm().getWord("ITEM_12_NAME");
            t.seconds(0.3f);
            t.shot("item-won");
            ui.frameItemWon->setActive(false);
            // The shop, the inventory and the artifacts: menu_shop_screenshot_tests.cpp.

            t.click("fight");
            t.click("playGameLevel_0");
            t.frames(2);
            {
                Picture p(t.shot("loading"));
                engine::ScreenRect bar = t.rect("loadingBar");
                auto lit = p.at(bar.x + bar.w * 0.1f, bar.y + bar.h * 0.5f);
                auto dark = p.at(bar.x + bar.w * 0.9f, bar.y + bar.h * 0.5f);
                EXPECT_GT(lit[0] + lit[1], dark[0] + dark[1] + 150) << t.tag;
            }
        }
}
