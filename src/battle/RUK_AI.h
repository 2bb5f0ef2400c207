#pragma once
// Plays the enemies' turns. The turn order calls Action once per enemy turn; every path ends
// the turn by clearing the battle's isTurn, through a sequence started on this component.
//
// Lifecycle:
//   created()  vectorMinusOne
#include <vector>

#include "engine/Object.h"

class RUK_Battle;

class RUK_AI : public engine::Component {
public:
    RUK_Battle* battle = nullptr;
    std::vector<engine::Object*> posiblePositions;
    std::vector<engine::Vec2> posibleCasterPositon;
    int iTar = 0;
    engine::Vec2 vectorMinusOne{0, 0};

    void created() override;
    void Action(int id, int indexTurn);
    engine::Sequence passTurn();
};
