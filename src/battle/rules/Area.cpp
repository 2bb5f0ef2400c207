#include "battle/rules/Area.h"

#include <cmath>

namespace rules {

const int32_t* boardCell(const Board& board, engine::Vec2 pos) {
    const float x = std::trunc(pos.x), y = std::trunc(pos.y);
    // Written as "not inside" so that a NaN coordinate is off the board too. The bounds are
    // compared as floats first: converting a coordinate past the range of size_t is undefined.
    if (!(x >= 0 && y >= 0 && x < float(board.size()))) return nullptr;
    const size_t c = size_t(x);
    if (!(y < float(board[c].size()))) return nullptr;
    return &board[c][size_t(y)];
}

int32_t* boardCell(Board& board, engine::Vec2 pos) {
    return const_cast<int32_t*>(boardCell(static_cast<const Board&>(board), pos));
}

bool isAreaWalkeable(const Board& board, const std::vector<engine::Vec2>& positionsMove,
                     engine::Vec2 actorPos, engine::Vec2 target) {
    if (target == engine::Vec2(-1, -1)) return false;
    const int32_t* v = boardCell(board, target);
    if (!v || *v != 0) return false;
    for (size_t i = 0; i + 1 < positionsMove.size(); ++i)
        if (actorPos == target + positionsMove[i]) return true;
    return false;
}

bool isSpellArea(const std::vector<engine::Vec2>& positionsMove, engine::Vec2 actorPos,
                 engine::Vec2 target) {
    for (const auto& o : positionsMove)
        if (actorPos == target + o) return true;
    return false;
}

bool isSpellCastable(SpellType type, const SpellTarget& t) {
    if (!t.occupied || !t.alive) return false;
    switch (type) {
        case SpellType::Throw:
            return t.enemy;
        case SpellType::Physical:
            return t.inSpellArea && t.enemy;
        case SpellType::Shield:
        case SpellType::Heal:
            return t.inSpellArea && !t.enemy;
    }
    return false;
}

}  // namespace rules
