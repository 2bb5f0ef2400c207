#include "battle/RUK_AI.h"

#include "battle/RUK_Battle.h"
#include "engine/World.h"

void RUK_AI::created() { vectorMinusOne = {-1, -1}; }

// FIXME: the magical cast, the physical blow and the approach are still missing; every enemy
// passes its turn for now.
void RUK_AI::Action(int, int) {
    startSequence(passTurn());
    world().log.write("PASS TURN");
}

engine::Sequence RUK_AI::passTurn() {
    co_await engine::wait(1);
    battle->isTurn = false;
}
