// Board areas and enemy decisions [battle]:
// - the move and spell areas around a combatant, a target off the board
// - the board cell of a tile: on the board, off it, fractional and NaN coordinates
// - which spell kinds a touched tile enables: occupied or not, enemy or ally, alive, in reach
// - a physical enemy strikes the hero at the earliest offset, skipping the board's edge; a hero
//   at the last offset only is approached, not struck
// - it approaches its preferred hero, not the nearest; redraws when that hero is dead; takes
//   the first of equally near tiles; falls back to a free neighbour; passes when boxed in
// - a magical enemy casts on a roll of 80 or less at the first living hero ("ALL HERO ARE
//   DEAD." with none), and otherwise steps to a random free neighbour
#include <gtest/gtest.h>

#include <limits>

#include "battle/rules/EnemyAI.h"

using namespace rules;
using engine::Vec2;
using engine::Vec3;

namespace {

const std::vector<Vec2> kCross{{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0, 0}};

// An 8 x 7 board with tiles one unit apart, heroes 1, 2, 3 in the party's places and enemies
// after them.
struct AIBoard {
    Board board = Board(8, std::vector<int32_t>(7, 0));
    std::vector<Vec2> positionsMove = kCross;
    std::vector<Tile> tiles;
    std::vector<Combatant> list;

    AIBoard() {
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 7; ++r) tiles.push_back({Vec2(c, r), Vec3(c, 0, r)});
    }
    int add(int32_t id, Vec2 pos, bool alive = true) {
        Combatant c;
        c.index = int32_t(list.size());
        c.id = id;
        c.type = id <= 99 ? HeroType::Hero : HeroType::Enemy;
        c.isAlive = alive;
        c.myPos = pos;
        c.world = Vec3(pos.x, 0, pos.y);
        list.push_back(c);
        board[size_t(pos.x)][size_t(pos.y)] = alive ? id : -1;
        return int(list.size()) - 1;
    }
    // Heroes at the given tiles, then the acting enemy 101; returns the enemy's place.
    int party(Vec2 h0, Vec2 h1, Vec2 h2, Vec2 enemy, std::vector<bool> alive = {true, true, true}) {
        add(1, h0, alive[0]);
        add(2, h1, alive[1]);
        add(3, h2, alive[2]);
        return add(101, enemy);
    }
    BattleView view() const { return {board, Vec2(8, 7), positionsMove, tiles, list}; }
    AIDecision decide(int index, HeroCast cast, int32_t heroSelected, std::vector<int> draws = {}) {
        engine::Random random;
        for (int v : draws) random.queue({v});
        return decideEnemyTurn(view(), index, cast, heroSelected, random);
    }
};

}  // namespace

TEST(BattleRulesArea, MoveAndSpellAreas) {
    Board board(8, std::vector<int32_t>(7, 0));
    board[2][3] = 1;
    board[3][3] = 2;
    const Vec2 hero{2, 3};
    struct Case {
        Vec2 target;
        bool walkable, spell;
    } cases[] = {
        {{1, 3}, true, true},   {{2, 2}, true, true},     {{2, 4}, true, true},
        {{3, 3}, false, true},  // an ally stands there: healable, not walkable
        {{2, 3}, false, true},  // its own tile: the last offset counts for spells only
        {{4, 3}, false, false}, {{-1, -1}, false, false},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(isAreaWalkeable(board, kCross, hero, k.target), k.walkable)
            << k.target.x << k.target.y;
        EXPECT_EQ(isSpellArea(kCross, hero, k.target), k.spell) << k.target.x << k.target.y;
    }
    EXPECT_FALSE(isAreaWalkeable(board, kCross, {0, 0}, {-1, 0}));
    EXPECT_FALSE(isAreaWalkeable(board, kCross, {7, 6}, {8, 6}));
}

TEST(BattleRulesArea, BoardCell) {
    Board board(8, std::vector<int32_t>(7, 0));
    board[7][6] = 104;
    board[0][0] = 1;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vec2 pos;
        int32_t expected;  // -99: off the board
    } cases[] = {
        {{7, 6}, 104},   {{0, 0}, 1},     {{3, 2}, 0},       {{7.9f, 6.5f}, 104},
        {{8, 0}, -99},   {{0, 7}, -99},   {{-1, -1}, -99},   {{-1, 0}, -99},
        {{nan, 0}, -99}, {{0, nan}, -99}, {{1e30f, 0}, -99},
    };
    for (const auto& k : cases) {
        const int32_t* c = boardCell(board, k.pos);
        EXPECT_EQ(c ? *c : -99, k.expected) << k.pos.x << "," << k.pos.y;
    }
    *boardCell(board, {2, 3}) = 7;  // the writable form names the same cell
    EXPECT_EQ(board[2][3], 7);
}

TEST(BattleRulesArea, SpellEnabling) {
    struct Case {
        SpellTarget target;  // occupied, enemy, alive, inSpellArea
        bool throwable, physical, shield, heal;
    } cases[] = {
        {{true, true, true, false}, true, false, false, false},  // an enemy out of reach
        {{true, true, true, true}, true, true, false, false},    // an enemy in reach
        {{true, false, true, true}, false, false, true, true},   // an ally (or the caster) in reach
        {{true, false, true, false}, false, false, false, false},
        {{true, true, false, true}, false, false, false, false},  // a dead enemy
        {{true, false, false, true}, false, false, false, false},
        {{false, false, false, true}, false, false, false, false},  // an empty tile, a corpse's
    };
    for (const auto& k : cases) {
        const SpellTarget& t = k.target;
        const auto where = testing::Message() << t.occupied << t.enemy << t.alive << t.inSpellArea;
        EXPECT_EQ(isSpellCastable(SpellType::Throw, t), k.throwable) << where;
        EXPECT_EQ(isSpellCastable(SpellType::Physical, t), k.physical) << where;
        EXPECT_EQ(isSpellCastable(SpellType::Shield, t), k.shield) << where;
        EXPECT_EQ(isSpellCastable(SpellType::Heal, t), k.heal) << where;
    }
}

TEST(BattleRulesAI, StrikesTheHeroAtTheEarliestOffset) {
    struct Case {
        const char* what;
        std::vector<Vec2> offsets;
        Vec2 h0, h1, enemy;
        int32_t target;
    } cases[] = {
        {"right first", kCross, {5, 3}, {3, 3}, {4, 3}, 0},
        {"left first", {{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {0, 0}}, {5, 3}, {3, 3}, {4, 3}, 1},
        {"off the board skipped", kCross, {0, 0}, {6, 3}, {7, 3}, 1},
    };
    for (const auto& k : cases) {
        AIBoard t;
        t.positionsMove = k.offsets;
        const int me = t.party(k.h0, k.h1, {0, 6}, k.enemy);
        const AIDecision d = t.decide(me, HeroCast::Physical, 2);
        EXPECT_EQ(d.kind, AIAction::Attack) << k.what;
        EXPECT_EQ(d.cast, HeroCast::Physical) << k.what;
        EXPECT_EQ(d.target, k.target) << k.what;
    }
}

TEST(BattleRulesAI, HeroAtTheLastOffsetIsApproachedNotStruck) {
    AIBoard t;
    t.positionsMove = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {-2, 0}};
    const int me = t.party({2, 3}, {0, 0}, {0, 6}, {4, 3});  // (4, 3) + (-2, 0)
    const AIDecision d = t.decide(me, HeroCast::Physical, 0);
    EXPECT_EQ(d.kind, AIAction::Move);
    EXPECT_EQ(d.destination, Vec2(3, 3));
    EXPECT_EQ(d.walkable, (std::vector<Vec2>{{3, 3}, {4, 2}, {4, 4}, {5, 3}}));
}

TEST(BattleRulesAI, ApproachesItsChosenHero) {
    struct Case {
        const char* what;
        std::vector<bool> alive;
        int32_t heroSelected;
        std::vector<int> draws;
        int32_t chased;
        Vec2 destination;
    } cases[] = {
        {"its preferred hero, though another is nearer", {true, true, true}, 0, {}, 0, {3, 3}},
        {"the nearer one when preferred", {true, true, true}, 1, {}, 1, {5, 3}},
        {"redrawn when dead, until a living one", {false, true, true}, 0, {0, 2}, 2, {4, 4}},
    };
    for (const auto& k : cases) {
        AIBoard t;
        const int me = t.party({0, 3}, {6, 3}, {4, 6}, {4, 3}, k.alive);
        const AIDecision d = t.decide(me, HeroCast::Physical, k.heroSelected, k.draws);
        EXPECT_EQ(d.kind, AIAction::Move) << k.what;
        EXPECT_EQ(d.heroSelected, k.chased) << k.what;
        EXPECT_EQ(d.destination, k.destination) << k.what;
    }
}

TEST(BattleRulesAI, EquallyNearTilesGoToTheFirstInTileOrder) {
    AIBoard t;
    const int me = t.party({2, 1}, {0, 6}, {0, 5}, {4, 3});
    // (3, 3) and (4, 2) are both sqrt(5) from the hero; (3, 3) comes first.
    EXPECT_EQ(t.decide(me, HeroCast::Physical, 0).destination, Vec2(3, 3));
}

TEST(BattleRulesAI, FallsBackWhenNoTileIsNearer) {
    AIBoard t;
    t.positionsMove = {{1, 0},  {-1, 0}, {0, 1},   {0, -1}, {1, 1},
                       {1, -1}, {-1, 1}, {-1, -1}, {0, 0}};
    const int me = t.party({2, 3}, {0, 0}, {0, 6}, {4, 3});
    for (float y : {2, 3, 4}) t.add(int32_t(100 + y), {3, y});  // a wall between them
    const AIDecision d = t.decide(me, HeroCast::Physical, 0);
    EXPECT_EQ(d.kind, AIAction::Move);
    EXPECT_EQ(d.destination, Vec2(5, 2));  // the highest column, its lowest row
}

TEST(BattleRulesAI, PassesWhenBoxedIn) {
    for (HeroCast cast : {HeroCast::Physical, HeroCast::Magical}) {
        AIBoard t;
        const int me = t.party({0, 0}, {0, 3}, {0, 6}, {7, 6});
        t.add(102, {7, 5});
        t.add(103, {6, 6}, false);  // a corpse
        const AIDecision d = t.decide(me, cast, 0, {81});
        EXPECT_EQ(d.kind, AIAction::Pass) << int(cast);
        EXPECT_EQ(d.logLine, "PASS TURN") << int(cast);
    }
}

TEST(BattleRulesAI, MagicalCastsAtTheFirstLivingHero) {
    struct Case {
        std::vector<bool> alive;
        int roll;
        AIAction kind;
        int32_t target;
    } cases[] = {
        {{true, true, true}, 80, AIAction::Attack, 0},
        {{false, true, true}, 1, AIAction::Attack, 1},
        {{false, false, true}, 80, AIAction::Attack, 2},
        {{false, false, false}, 80, AIAction::NoHero, -1},
        {{true, true, true}, 81, AIAction::Move, -1},
    };
    for (const auto& k : cases) {
        AIBoard t;
        const int me = t.party({0, 0}, {0, 3}, {0, 6}, {4, 3}, k.alive);
        const AIDecision d = t.decide(me, HeroCast::Magical, 0, {k.roll, 1});
        EXPECT_EQ(d.kind, k.kind) << k.roll;
        EXPECT_EQ(d.target, k.target) << k.roll;
        EXPECT_EQ(d.cast, HeroCast::Magical);
        if (k.kind == AIAction::NoHero) {
            EXPECT_EQ(d.logLine, "ALL HERO ARE DEAD.");
        }
        if (k.kind == AIAction::Move) {
            EXPECT_EQ(d.walkable, (std::vector<Vec2>{{3, 3}, {4, 2}, {4, 4}, {5, 3}}));
            EXPECT_EQ(d.destination, Vec2(4, 2));  // the second draw picks entry 1
        }
    }
}
