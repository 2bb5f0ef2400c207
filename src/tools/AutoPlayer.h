#pragma once
// The simulator's player: it plays the heroes' turns through the battle's own buttons and tile
// touches, as a quick player would: the mode's tab with the touch on the tile in one frame, the
// finger lifted with the action's button (SPELL_0, MOVE) in the next.
//
// The policy, tried in this order at the start of each hero turn:
//   1. heal: a heal spell it can pay for, on the ally in reach (itself included) with the
//      lowest health share, when that share is below half;
//   2. shield: otherwise a shield spell on such an ally that has no shield left;
//   3. potion: below 30% of its own health, a health potion from the inventory;
//   4. attack: the weakest living enemy it can hit (lowest health; a thrown spell reaches
//      every tile, a blow only the tiles around the hero), with the spell of the best
//      expected damage on it (the game's damage rule, its critical chance weighed in);
//   5. mana potion: when a damage spell is out of reach of its mana;
//   6. move: one step along the shortest walk over free tiles to a tile from which a blow
//      reaches an enemy (or, when no walk leads there, to the tile of its move area that is
//      nearest to the nearest enemy, if that is nearer than where it stands);
//   7. pass.
// A step the battle refuses (a touch that lands on the HUD, a button that does nothing) is
// struck out for this turn and the next option is tried.
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "battle/rules/BattleView.h"
#include "engine/Input.h"
#include "engine/World.h"

class RUK_Battle;
class RUK_HeroBoard;

namespace tools {

class AutoPlayer {
public:
    // The input for the next frame, read from the battle as the last frame left it. A click is
    // queued on the world, as the script's `click` does; a touch is in the returned input.
    engine::Input next(engine::World& world);

    // Turns the heroes and the enemies have begun so far.
    int turns() const { return m_turns; }
    // The last call found no hero turn to play: it gave no input and queued nothing.
    bool idle() const { return m_idle; }

private:
    enum class Kind { Heal, Shield, Potion, Attack, ManaPotion, Move, Pass };
    struct Plan {
        Kind kind = Kind::Pass;
        int slot = 0;  // spell button or inventory slot
        engine::Vec2 tile{-1, -1};
        int phase = 0;
    };
    using Option = std::tuple<int, int, float, float>;  // kind, slot, tile

    bool plan(engine::World& world);
    engine::Input perform(engine::World& world);
    engine::Input tapTile(engine::World& world, engine::Vec2 tile);
    engine::Input lift(engine::Input in);
    void fail();
    bool struck(Kind kind, int slot, engine::Vec2 tile) const;
    // The move offset (index into positionsMove) of the hero's step, or -1.
    int stepTowardsEnemies(const rules::BattleView& v, const rules::Combatant& C,
                           const std::vector<const rules::Combatant*>& enemies) const;

    int m_turns = 0;
    bool m_idle = true;
    int m_lastIndex = -2;
    bool m_lastIsTurn = false;
    bool m_planned = false;
    bool m_done = false;  // the plan's last input went out; its effect shows after that frame
    Plan m_plan;
    std::set<Option> m_struck;
    engine::Vec2 m_pointer{0, 0};
    bool m_fingerDown = false;
};

}  // namespace tools
