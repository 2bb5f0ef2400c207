// Tile picking [battle]:
// - the move area uses every offset but the last, and only empty tiles on the board; the move
//   markers show it, and follow the hero and the board
// - a touch in Move mode: valid look and target, or invalid look and no target
// - a touch in Cast mode: castable spells per kind on a near and a far enemy, allies near and
//   far, the own tile, an empty tile and a corpse; icon tints; the stats frame
// - touches on the HUD, while the hero walks and during an enemy turn pick nothing
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "fixtures/battle/BattleWorld.h"

using battle_tests::BattleWorld;
using engine::Vec2;

namespace {

// Hero 0 on (2, 3) with the four straight offsets and (0, 0); the other heroes out of the way.
void crossOffsets(BattleWorld& t) {
    RUK_Battle& b = t.battle();
    b.positionsMove = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0, 0}};
    t.place(0, {2, 3});
    t.place(1, {0, 6});
    t.place(2, {0, 0});
    b.actualPosChar = {2, 3};
}

}  // namespace

TEST(BattlePicking, MoveArea) {
    BattleWorld t;
    t.enter(0);
    crossOffsets(t);
    RUK_Battle& b = t.battle();
    struct Case {
        Vec2 tile;
        bool walkable;
    } cases[] = {{{1, 3}, true},  {{3, 3}, true},  {{2, 2}, true},  {{2, 4}, true},
                 {{2, 3}, false}, {{4, 3}, false}, {{3, 4}, false}, {{-1, -1}, false},
                 {{9, 3}, false}, {{2, -1}, false}};
    for (const auto& k : cases)
        EXPECT_EQ(b.isAreaWalkeable(k.tile), k.walkable) << k.tile.x << "," << k.tile.y;
    // The markers stand on exactly the tiles the rule lets the hero walk to.
    auto markersFollowTheRule = [&](const char* when) {
        for (int c = 0; float(c) < b.size.x; ++c)
            for (int r = 0; float(r) < b.size.y; ++r) {
                auto* m = t.world.findAny(fmt::format("moveMarker_{}{}", c, r));
                ASSERT_NE(m, nullptr);
                const bool lit = m->get<engine::SpriteRenderer>()->color.a > 0;
                EXPECT_EQ(lit, b.isAreaWalkeable(Vec2(float(c), float(r))))
                    << when << ": " << c << "," << r;
            }
    };
    t.frames(1);
    markersFollowTheRule("on (2, 3)");
    *b.cell({3, 3}) = -1;
    EXPECT_FALSE(b.isAreaWalkeable(Vec2(3, 3)));  // a corpse's tile is never entered again
    t.frames(1);
    markersFollowTheRule("beside a corpse");
    t.place(0, {0, 3});
    t.frames(1);
    markersFollowTheRule("on the board's edge");
    t.place(0, {2, 3});

    t.touchTile(2, 4);
    EXPECT_EQ(b.actualPosTarget, Vec2(2, 4));
    EXPECT_EQ(t.tileLook(2, 4).sprite, "tile_selected");
    EXPECT_EQ(t.tileLook(2, 4).color, b.tileColor[0]);
    t.touchTile(4, 3);
    EXPECT_EQ(b.actualPosTarget, Vec2(-1, -1));
    EXPECT_EQ(t.tileLook(4, 3).color, b.tileColor[1]);
    EXPECT_EQ(t.tileLook(2, 4).sprite, "tile_normal");
    EXPECT_EQ(t.tileLook(2, 3).sprite, "tile_selected");  // the acting tile stays marked
}

TEST(BattlePicking, CastableSpellsPerTarget) {
    BattleWorld t;
    t.enter(0);
    crossOffsets(t);
    RUK_Battle& b = t.battle();
    t.place(1, {3, 3});  // ally in reach
    t.place(2, {4, 4});  // ally out of reach
    t.place(3, {2, 2});  // enemy in reach
    t.place(4, {5, 3});  // enemy out of reach
    t.click("setCast");
    ASSERT_EQ(b.battleState, BattleState::Cast);
    EXPECT_EQ(b.uiBattle->spellTextType[1]->text, "Type:Physical");

    struct Case {
        Vec2 tile;
        std::vector<bool> enabled;  // Throw, Physical, Heal
        bool valid, stats;
        int target;  // id of charBoardTarget[0], 0 when empty
    } cases[] = {
        {{2, 2}, {true, true, false}, true, true, 101},
        {{5, 3}, {true, false, false}, true, true, 104},
        {{3, 3}, {false, false, true}, true, false, 2},
        {{2, 3}, {false, false, true}, true, false, 1},
        {{4, 4}, {false, false, false}, true, false, 3},
        {{4, 2}, {false, false, false}, false, false, 0},
    };
    for (const auto& k : cases) {
        t.touchTile(int(k.tile.x), int(k.tile.y));
        std::string where = std::to_string(int(k.tile.x)) + "," + std::to_string(int(k.tile.y));
        EXPECT_EQ(b.actualPosTarget, k.tile) << where;
        EXPECT_EQ(b.enableSpell, k.enabled) << where;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(b.uiBattle->spellImageIcon[i]->color,
                      b.enableSpellColor[k.enabled[i] ? 0 : 1])
                << where;
        EXPECT_EQ(t.tileLook(int(k.tile.x), int(k.tile.y)).color, b.tileColor[k.valid ? 0 : 1])
            << where;
        EXPECT_EQ(b.uiBattle->farmeStats->activeSelf(), k.stats) << where;
        EXPECT_EQ(b.charBoardTarget.empty() ? 0 : b.charBoardTarget[0]->id, k.target) << where;
    }

    // A corpse: invalid look, nothing castable, yet the dead combatant is the listed target.
    t.at(4).health = -4;
    t.frames(1);
    ASSERT_EQ(*b.cell({5, 3}), -1);
    t.touchTile(5, 3);
    EXPECT_EQ(b.enableSpell, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(t.tileLook(5, 3).color, b.tileColor[1]);
    EXPECT_FALSE(b.uiBattle->farmeStats->activeSelf());
    ASSERT_EQ(b.charBoardTarget.size(), 1u);
    EXPECT_EQ(b.charBoardTarget[0]->id, 104);
}

TEST(BattlePicking, TouchesThatPickNothing) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();

    // A HUD element lying over a walkable tile takes the touch; without it the tile is picked.
    Vec2 next = t.at(0).myPos + Vec2(1, 0);
    ASSERT_TRUE(b.isAreaWalkeable(next));
    engine::Object& cover = b.uiBattle->canvasHUD->world().create("cover", b.uiBattle->canvasHUD);
    cover.rect.sizeDelta = {120, 120};
    cover.add<engine::Image>();
    cover.setScreenPosition(t.screenOf(t.world.findAny(tileName(next.x, next.y))->position()));
    t.touchTile(int(next.x), int(next.y));
    EXPECT_EQ(b.actualPosTarget, Vec2(-1, -1));
    cover.setActive(false);
    t.touchTile(int(next.x), int(next.y));
    EXPECT_EQ(b.actualPosTarget, next);
    t.click("setMove");  // forgets the target again

    // While the hero walks the held finger changes nothing.
    b.actualPosTarget = {2, 1};
    t.click("MOVE");
    t.touchTile(1, 2);
    EXPECT_EQ(b.actualPosTarget, Vec2(2, 1));
    EXPECT_EQ(t.tileLook(1, 2).sprite, "tile_normal");

    // During an enemy's turn a touch changes nothing either.
    b.indexTurn = 2;
    b.isTurn = false;
    t.frames(1);
    ASSERT_FALSE(b.isPlayable);
    t.touchTile(3, 3);
    EXPECT_EQ(b.actualPosTarget, Vec2(-1, -1));
    EXPECT_EQ(t.tileLook(3, 3).sprite, "tile_normal");
}
