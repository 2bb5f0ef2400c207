// The shop, its confirmation, the inventory with a selection and the artifact window, drawn
// with the shipped content at 1080x1920 and 540x960 in English and Spanish [menu]. Probed:
// scrolled by the wheel, the shop shows other rows inside its view and nothing changes below
// it (rows are cut at the view's edge); the last row is then wholly inside the view; the
// confirmation's yes button is green; the selector's gold frame is around the selected slot;
// an equipped artifact's slot shows its picture where an empty one shows none.
#include <gtest/gtest.h>

#include "fixtures/menu/MenuShots.h"

using menu_tests::Picture;
using menu_tests::Shots;

namespace {

bool sameStrip(const Picture& a, const Picture& b, const engine::ScreenRect& r, float y) {
    for (float x = r.x + 4; x < r.x + r.w - 4; x += 3)
        if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

// Pixels of a rectangle, on a grid, that are gold or bright.
int bright(const Picture& p, const engine::ScreenRect& r) {
    int n = 0;
    for (float y = r.y + 1; y < r.y + r.h - 1; y += 2)
        for (float x = r.x + 1; x < r.x + r.w - 1; x += 2) {
            auto c = p.at(x, y);
            if (c[0] > 170 && c[1] > 120) ++n;
        }
    return n;
}

}  // namespace

TEST(MenuShopScreenshot, ShopConfirmationInventoryAndArtifacts) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}})
        for (int language : {0, 1}) {
            Shots t(w, h, language);
            t.enter({}, [](RUK_GameMaster& gm) {
                gm.coins = 5000;
                gm.inventory = {1, 2, 7, 14, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
                gm.artifacts = {7, 0, 0};
            });
            t.seconds(4.1f);  // the sign-in's text gone
            t.click("openShop");
            t.seconds(0.3f);
            const engine::ScreenRect view = t.rect("shopView");
            const std::string lastRow =
                "Frame_Shop_Item_" + std::to_string(t.menu().itemListSHOP.size() - 1);
            const float below = view.y + view.h + 3;
            Picture top(t.shot("shop"));
            ASSERT_NE(top.s, nullptr) << IMG_GetError();
            t.world.step({.pointer = {view.x + view.w / 2, view.y + view.h / 2}, .wheel = -30},
                         1.0f / 60);
            t.frames(1);
            {
                Picture end(t.shot("shop-scrolled"));
                engine::ScreenRect icon = t.rect("Image_Icon_0");
                EXPECT_FALSE(sameStrip(top, end, view, view.y + view.h * 0.1f)) << t.tag;
                EXPECT_TRUE(sameStrip(top, end, view, below)) << t.tag << ": cut at the edge";
                engine::ScreenRect last = t.rect(lastRow);
                EXPECT_GE(last.y, view.y) << t.tag;
                EXPECT_LE(last.y + last.h, view.y + view.h + 0.5f) << t.tag;
                EXPECT_LT(icon.y + icon.h, view.y) << t.tag << ": the first row is above";
            }
            t.click(lastRow);
            t.seconds(0.3f);
            {
                Picture p(t.shot("shop-confirm"));
                engine::ScreenRect yes = t.rect("shopAuxiliarYesBuy");
                auto c = p.at(yes.x + yes.w * 0.1f, yes.y + yes.h * 0.5f);
                EXPECT_GT(c[1], c[0] + 40) << t.tag << ": yes is green";
            }
            t.click("shopAuxiliarYesBuy");
            t.frames(3);
            t.shot("shop-bought");
            t.seconds(0.3f);
            t.click("closeShop");
            t.seconds(0.3f);

            t.click("openInventory");
            t.click("selectItemInventory_2");
            t.seconds(0.3f);
            {
                Picture p(t.shot("inventory"));
                // The gold frame just outside the slot's picture, on its left edge.
                engine::ScreenRect sel = t.rect("imageInventorySelector");
                EXPECT_GT(bright(p, {sel.x, sel.y + sel.h * 0.3f, sel.w * 0.08f, sel.h * 0.4f}), 4)
                    << t.tag;
                engine::ScreenRect slot = t.rect("inventoryImageItems_2");
                EXPECT_NEAR(sel.x + sel.w / 2, slot.x + slot.w / 2, 1) << t.tag;
            }
            t.click("closeInventory");
            t.seconds(0.3f);

            t.click("openArtifact");
            t.seconds(0.3f);
            {
                Picture p(t.shot("artifacts"));
                engine::ScreenRect eq = t.rect("artifactImageIcon_0");
                engine::ScreenRect free = t.rect("artifactImageIcon_1");
                EXPECT_GT(bright(p, eq), 20) << t.tag;
                EXPECT_EQ(bright(p, free), 0) << t.tag;
            }
        }
}
