#include "battle/rules/EnemyAI.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace rules {

namespace {

constexpr const char* kPassTurn = "PASS TURN";
constexpr const char* kAllHeroesDead = "ALL HERO ARE DEAD.";
const engine::Vec2 kNoTile{-1, -1};

// The hero at a place in the party, nullptr past its end.
const Combatant* partyAt(const BattleView& v, int32_t i) {
    return i >= 0 && size_t(i) < v.heroes().size() ? &v.heroes()[size_t(i)] : nullptr;
}

bool aliveAt(const BattleView& v, int32_t i) {
    const Combatant* h = partyAt(v, i);
    return h && h->isAlive;
}

// The living hero earliest in the party, nullptr when none lives.
const Combatant* firstLivingHero(const BattleView& v) {
    for (const Combatant& h : v.heroes())
        if (h.isAlive) return &h;
    return nullptr;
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

AIDecision magical(const BattleView& v, const Combatant& me, AIDecision d, engine::Random& random) {
    d.cast = HeroCast::Magical;
    if (random.range(1, 100) <= 80) {
        // Always the living hero earliest in the party, at any distance.
        if (const Combatant* h = firstLivingHero(v)) {
            d.kind = AIAction::Attack;
            d.target = h->index;
            return d;
        }
        d.kind = AIAction::NoHero;
        d.logLine = kAllHeroesDead;
        return d;
    }
    for (int x = 0; float(x) < v.size().x; ++x)
        for (int y = 0; float(y) < v.size().y; ++y)
            if (v.walkable(me.myPos, engine::Vec2(x, y))) d.walkable.emplace_back(x, y);
    if (d.walkable.empty()) return pass(std::move(d));
    const engine::Vec2 to = d.walkable[size_t(random.range(0, int(d.walkable.size())))];
    return moveTo(std::move(d), to);
}

AIDecision physical(const BattleView& v, const Combatant& me, AIDecision d,
                    engine::Random& random) {
    d.cast = HeroCast::Physical;
    const int32_t found = aroundPlayerExistHero(v, me.myPos);
    for (const Combatant& h : v.heroes()) {
        if (h.id != found) continue;
        d.kind = AIAction::Attack;
        d.target = h.index;
        return d;
    }

    d.heroSelected = randomEnemySelector(v, d.heroSelected, random);
    engine::Vec2 best = kNoTile;
    const Combatant* chased = partyAt(v, d.heroSelected);
    const engine::Vec3 hero = chased ? chased->world : me.world;
    float nearest = engine::distance(me.world, hero);
    for (const Tile& t : v.tiles()) {
        if (!v.walkable(me.myPos, t.pos)) continue;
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
    for (int x = 0; float(x) < v.size().x; ++x)
        for (int y = 0; float(y) < v.size().y; ++y)
            if (v.walkable(me.myPos, engine::Vec2(x, y))) {
                fallback = engine::Vec2(x, y);
                break;
            }
    if (fallback == kNoTile) return pass(std::move(d));
    return moveTo(std::move(d), fallback);
}

}  // namespace

int32_t aroundPlayerExistHero(const BattleView& view, engine::Vec2 enemyPos) {
    // Tile plus offset, the opposite of the move rule. The last offset belongs to the spell
    // area only (our settings make it (0, 0), the enemy's own tile), so the neighbourhood is
    // the move area's: a hero found only through it is not struck, the enemy approaches.
    const auto& offsets = view.positionsMove();
    for (size_t i = 0; i + 1 < offsets.size(); ++i) {
        const int32_t* cell = boardCell(view.board(), enemyPos + offsets[i]);
        if (cell && isHeroId(*cell)) return *cell;
    }
    return -1;
}

std::vector<engine::Vec2> strikeTiles(const BattleView& view, engine::Vec2 enemyPos,
                                      HeroCast cast) {
    std::vector<engine::Vec2> out;
    if (cast == HeroCast::Magical) {
        if (const Combatant* h = firstLivingHero(view)) out.push_back(h->myPos);
        return out;
    }
    const auto& offsets = view.positionsMove();
    for (size_t i = 0; i + 1 < offsets.size(); ++i)
        if (boardCell(view.board(), enemyPos + offsets[i])) out.push_back(enemyPos + offsets[i]);
    return out;
}

int32_t randomEnemySelector(const BattleView& view, int32_t heroSelected, engine::Random& random) {
    int32_t iTar = heroSelected;
    const int party = int(view.heroes().size());
    if (party == 0) return iTar;
    for (int draws = 0; draws < 100 && !aliveAt(view, iTar); ++draws) iTar = random.range(0, party);
    return iTar;
}

AIDecision decideEnemyTurn(const BattleView& view, int32_t indexTurn, HeroCast heroCast,
                           int32_t heroSelected, engine::Random& random) {
    const Combatant* acting = view.at(indexTurn);
    assert(acting && "the enemy whose turn it is stands on the board");
    const Combatant& me = *acting;
    AIDecision d;
    d.heroSelected = heroSelected;
    if (heroCast == HeroCast::Magical) return magical(view, me, std::move(d), random);
    return physical(view, me, std::move(d), random);
}

}  // namespace rules
