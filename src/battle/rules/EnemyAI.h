#pragma once
// The enemy's decision for its turn, over the battle's view.
//
// RUK_AI::Action calls decideEnemyTurn on the battle's view and plays the result: for Attack it
// puts charBoardList[target] into charBoardTarget, marks its tile and starts castSpellPhysical
// (a Melee decision) or castSpellMagical (a Magic one); for Move it sets actualPosTarget to
// `destination` and starts delayMove; for Pass it starts passTurn; it writes `logLine` when
// not empty, and stores `heroSelected` back on the enemy (it changes when the chosen hero is
// dead). heroSelected is a place in the party, the view's heroes(), so an enemy never takes
// another enemy for a hero whatever slots of the party are empty. The sequences draw the spell slot
// with drawEnemySpellSlot at their own moment, and compute the damage with getDamageToApply from
// the slot's spell value whatever its type. Enemies never pay mana.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/rules/Area.h"
#include "battle/rules/BattleView.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "state/Records.h"

namespace rules {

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
int32_t aroundPlayerExistHero(const BattleView& view, engine::Vec2 enemyPos);

// The tiles an enemy at enemyPos could strike in its next turn: a Physical one the tiles next to
// it that aroundPlayerExistHero looks at, a Magical one the tile of the living hero earliest in
// the party, whom it strikes at any distance.
std::vector<engine::Vec2> strikeTiles(const BattleView& view, engine::Vec2 enemyPos, HeroCast cast);

// The place in the party of the hero the enemy approaches: its preferred hero while alive,
// else redrawn uniformly over the party's places until a living one comes up (at most 100
// draws). Returns the new heroSelected.
int32_t randomEnemySelector(const BattleView& view, int32_t heroSelected, engine::Random& random);

AIDecision decideEnemyTurn(const BattleView& view, int32_t indexTurn, HeroCast heroCast,
                           int32_t heroSelected, engine::Random& random);

inline int32_t drawEnemySpellSlot(engine::Random& random) {
    return random.range(0, 3);
}

}  // namespace rules
