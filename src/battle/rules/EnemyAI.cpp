#include "battle/rules/EnemyAI.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace rules {

namespace {

constexpr const char* kPassTurn = "PASS TURN";
constexpr const char* kAllHeroesDead = "ALL HERO ARE DEAD.";
const engine::Vec2 kNoTile{-1, -1};

// The party holds the first three places of charBoardList.
size_t partySize(const AIView& v) {
    return std::min<size_t>(3, v.charBoardList.size());
}

bool aliveAt(const AIView& v, int32_t i) {
    return i >= 0 && size_t(i) < v.charBoardList.size() && v.charBoardList[size_t(i)].isAlive;
}

bool walkable(const AIView& v, engine::Vec2 from, engine::Vec2 to) {
    return isAreaWalkeable(v.board, v.positionsMove, from, to);
}

AIDecision pass(AIDecision d) {
    d.kind = AIAction::Pass;
    d.logLine = kPassTurn;
    return d;
}

AIDecision moveTo(AIDecision d, engine::Vec2 destination) {
    d.kind = AIAction::Move;
    d.destination = destination;
    return d;
}

AIDecision magical(const AIView& v, const AICombatant& me, AIDecision d, engine::Random& random) {
    d.cast = HeroCast::Magical;
    if (random.range(1, 100) <= 80) {
        // Always the living hero earliest in the party, at any distance.
        for (size_t i = 0; i < partySize(v); ++i) {
            if (!v.charBoardList[i].isAlive) continue;
            d.kind = AIAction::Attack;
            d.target = int32_t(i);
            return d;
        }
        d.kind = AIAction::NoHero;
        d.logLine = kAllHeroesDead;
        return d;
    }
    for (int x = 0; float(x) < v.size.x; ++x)
        for (int y = 0; float(y) < v.size.y; ++y)
            if (walkable(v, me.myPos, engine::Vec2(x, y))) d.walkable.emplace_back(x, y);
    if (d.walkable.empty()) return pass(std::move(d));
    const engine::Vec2 to = d.walkable[size_t(random.range(0, int(d.walkable.size())))];
    return moveTo(std::move(d), to);
}

AIDecision physical(const AIView& v, const AICombatant& me, AIDecision d, engine::Random& random) {
    d.cast = HeroCast::Physical;
    const int32_t found = aroundPlayerExistHero(v, me.myPos);
    const bool isHero = std::any_of(v.charBoardList.begin(), v.charBoardList.end(), [&](auto& c) {
        return c.id == found && c.type == HeroType::Hero;
    });
    for (size_t i = 0; isHero && i < partySize(v); ++i) {
        if (v.charBoardList[i].id != found) continue;
        d.kind = AIAction::Attack;
        d.target = int32_t(i);
        return d;
    }

    d.heroSelected = randomEnemySelector(v, d.heroSelected, random);
    engine::Vec2 best = kNoTile;
    const bool chased = d.heroSelected >= 0 && size_t(d.heroSelected) < v.charBoardList.size();
    const engine::Vec3 hero = chased ? v.charBoardList[size_t(d.heroSelected)].world : me.world;
    float nearest = engine::distance(me.world, hero);
    for (const AITile& t : v.boardPositions) {
        if (!walkable(v, me.myPos, t.pos)) continue;
        d.walkable.push_back(t.pos);
        // Strictly nearer than the enemy already is, and than every earlier tile: a step
        // sideways is never taken for an approach.
        const float dist = engine::distance(t.world, hero);
        if (chased && dist < nearest) {
            best = t.pos;
            nearest = dist;
        }
    }
    if (best != kNoTile) return moveTo(std::move(d), best);

    // No tile brings it nearer: it still steps, to the free neighbour in the highest column
    // (lowest row within it), so that it does not stand still behind an obstacle.
    engine::Vec2 fallback = kNoTile;
    for (int x = 0; float(x) < v.size.x; ++x)
        for (int y = 0; float(y) < v.size.y; ++y)
            if (walkable(v, me.myPos, engine::Vec2(x, y))) {
                fallback = engine::Vec2(x, y);
                break;
            }
    if (fallback == kNoTile) return pass(std::move(d));
    return moveTo(std::move(d), fallback);
}

}  // namespace

int32_t aroundPlayerExistHero(const AIView& view, engine::Vec2 enemyPos) {
    // Tile plus offset, the opposite of the move rule. The last offset belongs to the spell
    // area only (our settings make it (0, 0), the enemy's own tile), so the neighbourhood is
    // the move area's: a hero found only through it is not struck, the enemy approaches.
    for (size_t i = 0; i + 1 < view.positionsMove.size(); ++i) {
        const int32_t* cell = boardCell(view.board, enemyPos + view.positionsMove[i]);
        if (cell && isHeroId(*cell)) return *cell;
    }
    return -1;
}

std::vector<engine::Vec2> strikeTiles(const AIView& view, engine::Vec2 enemyPos, HeroCast cast) {
    std::vector<engine::Vec2> out;
    if (cast == HeroCast::Magical) {
        for (size_t i = 0; i < partySize(view); ++i)
            if (view.charBoardList[i].isAlive) {
                out.push_back(view.charBoardList[i].myPos);
                break;
            }
        return out;
    }
    for (size_t i = 0; i + 1 < view.positionsMove.size(); ++i)
        if (boardCell(view.board, enemyPos + view.positionsMove[i]))
            out.push_back(enemyPos + view.positionsMove[i]);
    return out;
}

int32_t randomEnemySelector(const AIView& view, int32_t heroSelected, engine::Random& random) {
    int32_t iTar = heroSelected;
    for (int draws = 0; draws < 100 && !aliveAt(view, iTar); ++draws) iTar = random.range(0, 3);
    return iTar;
}

AIDecision decideEnemyTurn(const AIView& view, int32_t indexTurn, HeroCast heroCast,
                           int32_t heroSelected, engine::Random& random) {
    assert(indexTurn >= 0 && size_t(indexTurn) < view.charBoardList.size());
    const AICombatant& me = view.charBoardList[size_t(indexTurn)];
    AIDecision d;
    d.heroSelected = heroSelected;
    if (heroCast == HeroCast::Magical) return magical(view, me, std::move(d), random);
    return physical(view, me, std::move(d), random);
}

}  // namespace rules
