#pragma once
// The board rules that the player's picking and the enemy AI share: which cell a tile names,
// whether a combatant may step onto a tile, whether a tile lies inside its spell area, and
// which spells the player may cast at a touched tile.
//
// `board` is the battle's occupancy grid, board[column][row]: 0 free, 1 to 99 a hero, other
// positive ids an enemy, -1 a corpse. `positionsMove` connects a target tile T to the acting
// combatant C when C.myPos = T + offset; moves use every offset but the last, spells use all.
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "state/Records.h"

namespace rules {

using Board = std::vector<std::vector<int32_t>>;

// The cell at a tile, coordinates cut toward zero; nullptr off the board.
const int32_t* boardCell(const Board& board, engine::Vec2 pos);
int32_t* boardCell(Board& board, engine::Vec2 pos);

// Hero ids lie from 1 to 99; the AI tells heroes from enemies on the board by this alone.
inline bool isHeroId(int32_t cell) {
    return cell >= 1 && cell <= 99;
}

bool isAreaWalkeable(const Board& board, const std::vector<engine::Vec2>& positionsMove,
                     engine::Vec2 actorPos, engine::Vec2 target);
bool isSpellArea(const std::vector<engine::Vec2>& positionsMove, engine::Vec2 actorPos,
                 engine::Vec2 target);

// What the touched tile holds, for enabling the acting hero's spell buttons. `occupied` is
// false for an empty tile or a corpse's; the rest describes the first combatant standing there.
struct SpellTarget {
    bool occupied = false;
    bool enemy = false;
    bool alive = false;
    bool inSpellArea = false;  // isSpellArea of the acting hero and the tile
};
// Throws reach any living enemy; blows need a living enemy in the spell area, shields and
// heals a living ally (or the caster) in it.
bool isSpellCastable(SpellType type, const SpellTarget& target);

}  // namespace rules
