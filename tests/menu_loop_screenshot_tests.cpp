// The menu loop's windows drawn with the shipped content at 1080x1920 and 540x960, in English and
// Spanish [menu]: the last-party button, the recruit question and the new hero's greeting, both
// questions before throwing away, the level window's sections with their ring and a locked
// level's reason; the shop's confirmation opened away from the touch. A few pixels are probed (the
// recruit's yes is green, the throw-away's red, the ring golden) and every new touch area is at
// least 61x61 at 540x960. With TRIAD_SHOT_DIR set the pictures are kept there for a person to look
// at.
#include <gtest/gtest.h>

#include <fstream>

#include "fixtures/menu/MenuShots.h"

using menu_tests::Picture;
using menu_tests::Shots;

namespace {

std::array<int, 3> middleOf(const Shots& t, const Picture& p, const std::string& name, float fx) {
    const engine::ScreenRect r = t.rect(name);
    return p.at(r.x + r.w * fx, r.y + r.h / 2);
}

}  // namespace

TEST(MenuLoopScreenshot, QuestionsGreetingAndSectionsAtBothSizesInBothLanguages) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}})
        for (int language : {0, 1}) {
            {
                // A return from a battle: the welcome back beside the last-party button.
                Shots back(w, h, language, "loop");
                std::ofstream(back.data.file("settings.json")) << R"({"lastParty": [1, 2, 3]})";
                back.enter([language](RUK_GameMaster& gm) {
                    menu_tests::returning(gm);
                    gm.languageSelection = language;
                    gm.language = Language(language);
                });
                back.shot("main-return");
            }
            Shots t(w, h, language, "loop");
            std::ofstream(t.data.file("settings.json")) << R"({"lastParty": [1, 2, 3]})";
            t.enter({}, [](RUK_GameMaster& gm) {
                gm.coins = 1500;
                gm.inventory[0] = 7;
                gm.inventory[1] = 22;
                gm.artifacts = {7, 0, 0};
            });
            t.seconds(4);  // the sign-in text gone
            t.shot("main");
            for (const char* name :
                 {"fillLastParty", "questionYes", "questionNo", "playGameLevel_0"})
                if (w == 540) {
                    const engine::ScreenRect r = t.rect(name);
                    EXPECT_GE(r.w, 61) << name;
                    EXPECT_GE(r.h, 61) << name;
                }

            t.click("openChar_3");
            t.seconds(0.3f);
            t.click("buyChar");
            t.seconds(0.1f);
            {
                Picture p(t.shot("recruit-question"));
                ASSERT_NE(p.s, nullptr);
                const auto yes = middleOf(t, p, "questionYes", 0.15f);
                EXPECT_GT(yes[1], yes[0] + 40) << t.tag << ": recruiting is green";
            }
            t.click("questionYes");
            t.seconds(0.4f);
            t.shot("recruit-flourish");
            t.seconds(2.5f);
            t.click("closeChar");
            t.seconds(0.3f);

            t.click("openInventory");
            t.click("selectItemInventory_0");
            t.click("removeItemFromInventory");
            t.seconds(0.1f);
            {
                Picture p(t.shot("discard-equipped"));
                ASSERT_NE(p.s, nullptr);
                const auto yes = middleOf(t, p, "questionYes", 0.15f);
                EXPECT_GT(yes[0], yes[1] + 40) << t.tag << ": throwing away is red";
            }
            t.click("questionNo");
            t.seconds(0.3f);
            t.click("selectItemInventory_1");
            t.click("removeItemFromInventory");
            t.seconds(0.1f);
            t.shot("discard-epic");
            t.click("questionNo");
            t.seconds(0.3f);
            t.click("closeInventory");
            t.seconds(0.3f);

            t.click("fillLastParty");
            t.seconds(0.7f);
            t.shot("party-filled");
            t.click("fight");
            t.seconds(0.3f);
            t.click("levelPosition_1");
            t.seconds(0.6f);
            {
                Picture p(t.shot("levels-section"));
                ASSERT_NE(p.s, nullptr);
                const engine::ScreenRect ring = t.rect("levelSectionRing");
                const auto gold = p.at(ring.x + ring.w / 2, ring.y + 2);
                EXPECT_GT(gold[0] + gold[1], 2 * gold[2] + 100) << t.tag << ": the ring is gold";
            }
            t.click("playGameLevel_10");
            t.seconds(0.3f);
            t.shot("level-locked");
        }
}

// The shop's confirmation opened by a touch on a row that lies where its yes would be: it
// opens elsewhere, and a second tap on the same spot buys nothing.
TEST(MenuLoopScreenshot, ShopConfirmationOpensWithItsYesAwayFromTheTouch) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}})
        for (int language : {0, 1}) {
            Shots t(w, h, language, "loop");
            t.enter({}, [](RUK_GameMaster& gm) { gm.coins = 1500; });
            t.click("openShop");
            t.seconds(0.3f);
            const engine::ScreenRect yes = t.rect("shopAuxiliarYesBuy");
            const engine::Vec2 spot{yes.x + yes.w / 2, yes.y + yes.h / 2};
            std::string row;
            for (size_t i = 0; i < t.menu().itemListSHOP.size(); ++i) {
                const std::string name = "Frame_Shop_Item_" + std::to_string(i);
                if (t.rect(name).contains(spot)) row = name;
            }
            ASSERT_NE(row, "") << t.tag << ": a row lies under the confirmation's yes";
            auto tap = [&t, spot] {
                t.script(fmt::format("tap {} {}\n", int(spot.x), int(spot.y)));
            };
            tap();
            t.seconds(0.3f);
            ASSERT_TRUE(t.ui().frameShopAuxiliar->activeSelf()) << t.tag;
            EXPECT_FALSE(t.rect("shopAuxiliarYesBuy").contains(spot)) << t.tag;
            t.shot("shop-confirm-away");
            const int32_t coins = t.gm().coins;
            const auto inventory = t.gm().inventory;
            tap();
            t.frames(2);
            EXPECT_EQ(t.gm().coins, coins) << t.tag << ": the second tap bought nothing";
            EXPECT_EQ(t.gm().inventory, inventory);
            t.click("shopAuxiliarYesBuy");
            EXPECT_LT(t.gm().coins, coins) << t.tag << ": its yes buys";
        }
}
