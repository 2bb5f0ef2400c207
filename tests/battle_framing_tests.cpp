// The battle camera frames the board as large as the band between the HUD's panels allows, on
// any screen shape, and a touch anywhere on a tile's drawn square picks that tile; a touch up to
// a quarter of a tile beyond the board's edge picks the edge tile there.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "battle/BoardFraming.h"
#include "fixtures/battle/BattleWorld.h"

namespace {

using battle_tests::BattleWorld;
using engine::ScreenRect;
using engine::Vec3;

// The screen box of every tile's drawn square.
ScreenRect boardBox(BattleWorld& t) {
    const float half = t.battle().distance * 0.47f;  // a tile's picture is 94% of its spacing
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::Object* tile : t.battle().boardPositions)
        for (Vec3 d : {Vec3(-half, 0, -half), Vec3(half, 0, -half), Vec3(-half, 0, half),
                       Vec3(half, 0, half)}) {
            engine::Vec2 s = t.screenOf(tile->position() + d);
            x0 = std::min(x0, s.x);
            y0 = std::min(y0, s.y);
            x1 = std::max(x1, s.x);
            y1 = std::max(y1, s.y);
        }
    return {x0, y0, x1 - x0, y1 - y0};
}

const BoardFraming& framing(BattleWorld& t) {
    return *t.world.findComponent<BoardFraming>();
}

}  // namespace

TEST(BattleFraming, TheBoardFillsTheBandAndEveryTileTakesATouchOnItsPicture) {
    const std::pair<int, int> screens[] = {{540, 960},   {390, 844},   {360, 640},
                                           {1080, 2400}, {1920, 1080}, {2560, 1440}};
    for (auto [w, h] : screens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        BattleWorld t;
        t.world.screenWidth = w;
        t.world.screenHeight = h;
        // The band without the first-battle guide's plate, which a new game's level 0 shows.
        std::ofstream(t.data.path() + "/settings.json") << R"({"guideSeen": true})";
        t.enter();
        const ScreenRect band = framing(t).band();
        const ScreenRect area = t.world.layoutArea();
        // The band lies in the layout area, under the top bar and the target's statistics,
        // over the action tabs.
        EXPECT_GE(band.x, area.x);
        EXPECT_LE(band.x + band.w, area.x + area.w);
        for (const char* over : {"topBar", "farmeStats"}) {
            const ScreenRect r = t.world.findAny(over)->screenRect();
            EXPECT_GE(band.y, r.y + r.h) << over;
        }
        EXPECT_LE(band.y + band.h, t.world.findAny("actionBar")->screenRect().y);
        // The board lies in the band and fills it across, or from top to bottom.
        const ScreenRect box = boardBox(t);
        EXPECT_GE(box.x, band.x - 1);
        EXPECT_GE(box.y, band.y - 1);
        EXPECT_LE(box.x + box.w, band.x + band.w + 1);
        EXPECT_LE(box.y + box.h, band.y + band.h + 1);
        EXPECT_GT(std::max(box.w / band.w, box.h / band.h), 0.95f)
            << box.w << "x" << box.h << " in " << band.w << "x" << band.h;

        // In the attack mode a touched tile stays the target: each corner of each tile's
        // picture picks that tile.
        t.click("setCast");
        const float in = t.battle().distance * 0.45f;
        for (const engine::Object* tile : t.battle().boardPositions)
            for (Vec3 d :
                 {Vec3(-in, 0, -in), Vec3(in, 0, -in), Vec3(-in, 0, in), Vec3(in, 0, in)}) {
                engine::Input touch;
                touch.pointerDown = touch.pointerHeld = true;
                touch.pointer = t.screenOf(tile->position() + d);
                t.step(touch);
                t.step({});
                const engine::Vec2 at = t.battle().actualPosTarget;
                EXPECT_EQ(tileName(at.x, at.y), tile->name) << "touched at " << d.x << ", " << d.z;
            }
    }
}

TEST(BattleFraming, TheBattleLogShownMovesTheBoardAboveItAndBack) {
    BattleWorld t;
    t.world.screenWidth = 540;
    t.world.screenHeight = 960;
    t.enter();
    const ScreenRect before = boardBox(t);
    // The log is switched on and off in the pause window.
    t.click("openPause");
    t.frames(20);
    t.click("aidLog");
    const engine::Object& log = *t.world.findAny("battleLog");
    ASSERT_TRUE(log.activeInHierarchy());
    const ScreenRect shown = boardBox(t);
    // It stood partly where the log is; now it stands over it.
    EXPECT_GT(before.y + before.h, log.screenRect().y + 1);
    EXPECT_LE(shown.y + shown.h, log.screenRect().y + 1);
    t.click("aidLog");
    const ScreenRect after = boardBox(t);
    EXPECT_NEAR(after.y, before.y, 0.5f);
    EXPECT_NEAR(after.w, before.w, 0.5f);
}

TEST(BattleFraming, ATouchJustBeyondTheBoardsEdgePicksTheEdgeTile) {
    for (auto [w, h] : {std::pair{390, 844}, std::pair{540, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        BattleWorld t;
        t.world.screenWidth = w;
        t.world.screenHeight = h;
        std::ofstream(t.data.path() + "/settings.json") << R"({"guideSeen": true})";
        t.enter();
        t.click("setCast");
        RUK_Battle& b = t.battle();
        const int cols = int(b.size.x), rows = int(b.size.y);
        const float out = b.distance * 0.75f;  // a quarter of a tile past the edge
        int touched = 0;
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r) {
                std::vector<Vec3> beyond;
                if (c == 0) beyond.push_back({-out, 0, 0});
                if (c == cols - 1) beyond.push_back({out, 0, 0});
                if (r == 0) beyond.push_back({0, 0, -out});
                if (r == rows - 1) beyond.push_back({0, 0, out});
                const engine::Object* tile = t.world.findAny(tileName(float(c), float(r)));
                for (Vec3 d : beyond) {
                    engine::Input touch;
                    touch.pointerDown = touch.pointerHeld = true;
                    touch.pointer = t.screenOf(tile->position() + d);
                    // The far row's outside may lie under the HUD: no tile is touched there.
                    if (!t.world.uiUnderPoint(touch.pointer).empty()) continue;
                    b.actualPosTarget = {-1, -1};
                    t.step(touch);
                    t.step({});
                    ++touched;
                    const engine::Vec2 at = b.actualPosTarget;
                    EXPECT_EQ(tileName(at.x, at.y), tile->name) << "beyond by " << d.x << ", " << d.z;
                }
            }
        EXPECT_GT(touched, cols + rows) << "most of the board's outside lies in the open";
    }
}
