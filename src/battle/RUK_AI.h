#pragma once
// Plays the enemies' turns. The turn order calls Action once per enemy turn; Action asks the
// AI rules what the enemy does and starts one sequence on this component, which ends the turn
// by clearing the battle's isTurn (itself, or through the enemy's timerNextTurnCast).
//
// Lifecycle:
//   created()  vectorMinusOne
#include <vector>

#include "battle/rules/BattleView.h"
#include "engine/Object.h"
#include "state/Records.h"

class RUK_Battle;
class RUK_HeroBoard;

class RUK_AI : public engine::Component {
public:
    RUK_Battle* battle = nullptr;
    std::vector<engine::Object*> posiblePositions;
    std::vector<engine::Vec2> posibleCasterPositon;
    int iTar = 0;
    engine::Vec2 vectorMinusOne{0, 0};

    void created() override;
    void Action(int id, int indexTurn);
    int aroundPlayerExistHero(int indexTurn) const;
    void randomEnemySelector(int indexTurn);
    // The tiles the living enemies could strike on their next turn, by the rules their turns
    // follow (for the battle's danger-zone aid). Tiles repeat when two enemies reach one.
    std::vector<engine::Vec2> dangerZone() const;
    std::vector<engine::Vec2> dangerZone(const rules::BattleView& view) const;

    template <class Check>
    void wiring(Check& c) const {
        c("battle", battle);
    }

    engine::Sequence passTurn();
    engine::Sequence delayMove(int indexTurn);
    engine::Sequence castSpellPhysical(int indexTurn);
    engine::Sequence castSpellMagical(int indexTurn);

private:
    // Ends a turn whose enemy or target was destroyed during one of its waits.
    void endLostTurn();
    // The place in charBoardList of the hero at a place in the party (heroSelected), for iTar.
    static int chasedIndex(const rules::BattleView& view, int heroSelected);
    // The spell on a randomly drawn button of the enemy's record.
    const RUK_Spell* drawSpell(const RUK_HeroBoard& enemy);
};
