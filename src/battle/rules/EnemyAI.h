#pragma once
// The enemy's decision for its turn, over a copy of what RUK_AI reads from the battle.
//
// RUK_AI::Action builds an AIView, calls decideEnemyTurn and plays the result: for Attack it
// puts charBoardList[target] into charBoardTarget, marks its tile and starts castSpellPhysical
// (a Melee decision) or castSpellMagical (a Magic one); for Move it sets actualPosTarget to
// `destination` and starts delayMove; for Pass it starts passTurn; it writes `logLine` when
// not empty, and stores `heroSelected` back on the enemy (it changes when the chosen hero is
// dead). The sequences draw the spell slot with drawEnemySpellSlot at their own moment, and
// compute the damage with getDamageToApply from the slot's spell value whatever its type.
// Enemies never pay mana.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/rules/Area.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "state/Records.h"

namespace rules {

struct AICombatant {
    int32_t id = 0;
    HeroType type = HeroType::Hero;
    bool isAlive = true;
    engine::Vec2 myPos{-1, -1};
    engine::Vec3 world{0, 0, 0};  // the combatant's world position
};

struct AITile {
    engine::Vec2 pos;    // board coordinates
    engine::Vec3 world;  // the tile's world position
};

struct AIView {
    const Board& board;
    engine::Vec2 size;  // columns, rows
    const std::vector<engine::Vec2>& positionsMove;
    const std::vector<AITile>& boardPositions;  // in the battle's tile order
    const std::vector<AICombatant>& charBoardList;
};

enum class AIAction { Attack, Move, Pass, NoHero };

struct AIDecision {
    AIAction kind = AIAction::Pass;
    HeroCast cast = HeroCast::Physical;  // which attack sequence to play
    int32_t target = -1;                 // position in charBoardList of the attacked hero
    engine::Vec2 destination{-1, -1};
    int32_t heroSelected = 0;
    // The tiles the enemy could step to, for RUK_AI's posiblePositions / posibleCasterPositon.
    std::vector<engine::Vec2> walkable;
    std::string logLine;
};

// The id of a hero next to the enemy (tile plus offset, every offset but the last), or -1.
int32_t aroundPlayerExistHero(const AIView& view, engine::Vec2 enemyPos);

// The tiles an enemy at enemyPos could strike in its next turn: a Physical one the tiles next to
// it that aroundPlayerExistHero looks at, a Magical one the tile of the living hero earliest in
// the party, whom it strikes at any distance.
std::vector<engine::Vec2> strikeTiles(const AIView& view, engine::Vec2 enemyPos, HeroCast cast);

// The party position the enemy approaches: its preferred hero while alive, else redrawn
// uniformly from 0 to 2 until a living one comes up (at most 100 draws). Returns the new
// heroSelected.
int32_t randomEnemySelector(const AIView& view, int32_t heroSelected, engine::Random& random);

AIDecision decideEnemyTurn(const AIView& view, int32_t indexTurn, HeroCast heroCast,
                           int32_t heroSelected, engine::Random& random);

inline int32_t drawEnemySpellSlot(engine::Random& random) {
    return random.range(0, 3);
}

}  // namespace rules
