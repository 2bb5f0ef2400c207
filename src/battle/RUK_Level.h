#pragma once
// The battle's referee and paymaster: the clock, the outcome and the rewards.
//
// FIXME: only the fields the battle reads are here. The loot roll, the clock, win and loss
// detection, the victory and crystal sequences, the reward offer and addRewards's payment
// are still missing; until they come, addRewards pays nothing and the battle never ends.
//
// Lifecycle: none yet.
#include "engine/Object.h"

class RUK_Battle;

class RUK_Level : public engine::Component {
public:
    int multiplierReward = 1;
    RUK_Battle* battle = nullptr;
    bool levelFinalized = false;
    int heroAliveCounter = 3;
    int enemyAliveCounter = 1;
    int exp = 0;
    int coins = 0;
    bool isChrono = true;
    float timer = 0;
    int idLoot = 0;

    void addRewards(int multiplier);
};
