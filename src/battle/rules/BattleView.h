#pragma once
// The battle as its rules see it: the combatants still on the board in turn order, with the
// heroes' and the enemies' sides kept apart, their tiles and the board's cells.
//
// RUK_Battle::view() builds one from the battle's state as it stands; the picking, the enemy
// AI, the danger zone, the damage forecast and the auto-player ask their questions of it, so
// none of them walks the combatant list itself. A combatant whose object has been destroyed is
// not in the view at all: every rule skips it. Dead combatants are in it, with isAlive false
// (their corpses still hold a tile and can be touched).
#include <cstdint>
#include <vector>

#include "battle/rules/Area.h"
#include "engine/Math.h"
#include "state/Records.h"

namespace rules {

struct Combatant {
    int32_t index = -1;  // the place in the turn order (charBoardList)
    int32_t id = 0;
    HeroType type = HeroType::Hero;
    bool isAlive = true;
    engine::Vec2 myPos{-1, -1};
    engine::Vec3 world{0, 0, 0};  // the model's world position
    float health = 0, maxHealth = 0, mana = 0, maxMana = 0;
    float critical = 0, hit = 0, armor = 0, shieldDamage = 0;
    int32_t level = 0;
};

struct Tile {
    engine::Vec2 pos;    // board coordinates
    engine::Vec3 world;  // the tile's world position
};

class BattleView {
public:
    // `tiles` in the battle's tile order (column by column); `combatants` in turn order, each
    // with its `index`. The board, the offsets and the tiles are read where they are, not copied.
    BattleView(const Board& board, engine::Vec2 size,
               const std::vector<engine::Vec2>& positionsMove, const std::vector<Tile>& tiles,
               std::vector<Combatant> combatants);

    const Board& board() const { return *m_board; }
    engine::Vec2 size() const { return m_size; }
    const std::vector<engine::Vec2>& positionsMove() const { return *m_positionsMove; }
    const std::vector<Tile>& tiles() const { return *m_tiles; }

    // Every combatant on the board, in turn order.
    const std::vector<Combatant>& combatants() const { return m_all; }
    // The party in party order, and the enemies in the level's order.
    const std::vector<Combatant>& heroes() const { return m_heroes; }
    const std::vector<Combatant>& enemies() const { return m_enemies; }
    const std::vector<Combatant>& side(HeroType type) const {
        return type == HeroType::Hero ? m_heroes : m_enemies;
    }

    // The combatant at a place in the turn order, nullptr when that place's was taken out.
    const Combatant* at(int32_t index) const;
    // The first combatant, in turn order, standing on the tile (a corpse too), or nullptr.
    const Combatant* standingOn(engine::Vec2 tile) const;
    bool isHero(int32_t id) const;
    bool isEnemy(int32_t id) const;

    // The board's rules for a combatant on `from` (Area.h).
    bool walkable(engine::Vec2 from, engine::Vec2 to) const;
    bool inSpellArea(engine::Vec2 from, engine::Vec2 to) const;
    // What the tile holds for the spell buttons of a caster on `from`.
    SpellTarget spellTarget(engine::Vec2 from, engine::Vec2 tile) const;

private:
    const Board* m_board;
    engine::Vec2 m_size;
    const std::vector<engine::Vec2>* m_positionsMove;
    const std::vector<Tile>* m_tiles;
    std::vector<Combatant> m_all, m_heroes, m_enemies;
};

}  // namespace rules
