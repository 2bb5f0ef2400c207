/*
 * Answers questions about one moment of the battle from its own copy of the combatants, while the
 * board, offsets and tiles are read through pointers. The constructor splits the combatants into
 * sides; lookups by place or tile search the full list, and side tests search by id. Walking and
 * spell reach are passed on to the shared area rules, so every user of the view gets the same
 * answer.
 */
#include "battle/rules/BattleView.h"

#include <algorithm>

namespace rules {

// The board, offsets and tiles must outlive the view. Later changes to them show through, while
// changes to the battle's combatants don't.
BattleView::BattleView(const Board& board, engine::Vec2 size,
                       const std::vector<engine::Vec2>& positionsMove,
                       const std::vector<Tile>& tiles, std::vector<Combatant> combatants)
    : m_board(&board),
      m_size(size),
      m_positionsMove(&positionsMove),
      m_tiles(&tiles),
      m_all(std::move(combatants)) {
    // Reads m_all because the parameter has already been moved from. The sides hold copies, each
    // keeping the turn order.
    for (const Combatant& c : m_all) (c.type == HeroType::Hero ? m_heroes : m_enemies).push_back(c);
}

const Combatant* BattleView::at(int32_t index) const {
    // In turn order, so the place is found without a search unless some were taken out.
    if (index >= 0 && size_t(index) < m_all.size() && m_all[size_t(index)].index == index)
        return &m_all[size_t(index)];
    // If place 1 was taken out, the list holds indexes 0, 2, 3: at(2) finds index 3 in slot 2 and
    // has to search.
    auto it = std::find_if(m_all.begin(), m_all.end(),
                           [&](const Combatant& c) { return c.index == index; });
    return it == m_all.end() ? nullptr : &*it;
}

const Combatant* BattleView::standingOn(engine::Vec2 tile) const {
    auto it = std::find_if(m_all.begin(), m_all.end(),
                           [&](const Combatant& c) { return c.myPos == tile; });
    return it == m_all.end() ? nullptr : &*it;
}

// Dead heroes still count, as isAlive isn't looked at.
bool BattleView::isHero(int32_t id) const {
    return std::any_of(m_heroes.begin(), m_heroes.end(),
                       [&](const Combatant& c) { return c.id == id; });
}

bool BattleView::isEnemy(int32_t id) const {
    return std::any_of(m_enemies.begin(), m_enemies.end(),
                       [&](const Combatant& c) { return c.id == id; });
}

bool BattleView::walkable(engine::Vec2 from, engine::Vec2 to) const {
    return isAreaWalkeable(*m_board, *m_positionsMove, from, to);
}

bool BattleView::inSpellArea(engine::Vec2 from, engine::Vec2 to) const {
    return isSpellArea(*m_positionsMove, from, to);
}

SpellTarget BattleView::spellTarget(engine::Vec2 from, engine::Vec2 tile) const {
    SpellTarget t;
    const int32_t* cell = boardCell(*m_board, tile);
    // A corpse's tile (-1) or an empty one offers nobody to cast at, whoever lies there.
    const Combatant* c = cell && *cell >= 1 ? standingOn(tile) : nullptr;
    t.occupied = c != nullptr;
    t.enemy = c && isEnemy(c->id);
    t.alive = c && c->isAlive;
    // Set even when nobody stands there or the tile is off the board, so callers must check
    // occupied too.
    t.inSpellArea = inSpellArea(from, tile);
    return t;
}

}  // namespace rules
