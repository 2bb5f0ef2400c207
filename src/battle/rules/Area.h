#pragma once
// The board rules that the player's picking and the enemy AI share: which cell a tile names,
// whether a combatant may step onto a tile, whether a tile lies inside its spell area.
//
// `board` is the battle's occupancy grid, board[column][row]: 0 free, 1 to 99 a hero, other
// positive ids an enemy, -1 a corpse. `positionsMove` connects a target tile T to the acting
// combatant C when C.myPos = T + offset; moves use every offset but the last, spells use all.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace rules {

using Board = std::vector<std::vector<int32_t>>;

// The cell at a tile, coordinates cut toward zero; nullptr off the board.
const int32_t* boardCell(const Board& board, engine::Vec2 pos);

// Hero ids lie from 1 to 99; the AI tells heroes from enemies on the board by this alone.
inline bool isHeroId(int32_t cell) {
    return cell >= 1 && cell <= 99;
}

bool isAreaWalkeable(const Board& board, const std::vector<engine::Vec2>& positionsMove,
                     engine::Vec2 actorPos, engine::Vec2 target);
bool isSpellArea(const std::vector<engine::Vec2>& positionsMove, engine::Vec2 actorPos,
                 engine::Vec2 target);

}  // namespace rules
