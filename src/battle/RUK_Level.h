#pragma once
// The battle's referee and paymaster: the loot roll, the clock, the outcome with its windows,
// and the payment of a victory when the player leaves.
//
// Lifecycle:
//   start()  randItemLoot, the level's coins and experience, ads from "Game_Master"
//   frame()  clock; defeat, then victory, on last frame's counters; recount; clock label
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Sound.h"
#include "state/Services.h"

class RUK_Battle;

class RUK_Level : public engine::Component {
public:
    AdsController* ads = nullptr;
    int multiplierReward = 1;
    RUK_Battle* battle = nullptr;
    bool levelFinalized = false;
    int heroAliveCounter = 3;
    int enemyAliveCounter = 1;
    int exp = 0;
    int coins = 0;
    engine::SoundSource* sourceMusic = nullptr;
    std::string winClip;
    std::string loseClip;
    std::string crystalClip;
    bool isChrono = true;
    float minutes = 0;
    float seconds = 0;
    float timer = 0;
    std::vector<float> randomLoot;
    float lootParcentWinner = 0;
    int indexLoot = 0;
    int idLoot = 0;

    void start() override;
    void frame() override;

    void addRewards(int multiplier);
    void yesAddReward();
    void randItemLoot();
    void addItemToInventory();
    void timerUpdater();
    void openFailed();
    void levelFinalizedUpdater();
    engine::Sequence loadLevelWin();
    engine::Sequence enableCristals(int crystals);

    // The fields the scene wires, for its check once it is built (ads are found later).
    template <class Check>
    void wiring(Check& c) const {
        c("battle", battle);
        c("sourceMusic", sourceMusic);
        c("winClip", winClip);
        c("loseClip", loseClip);
        c("crystalClip", crystalClip);
    }

    const char* dumpSection() const override { return "level"; }
    void dumpFields(nlohmann::json& out) const override;

private:
    std::string clockText() const;
    // When both sides fall in one frame no enemy is left, yet the battle was lost: the payment
    // follows the outcome decided, not the enemy count alone.
    bool victoryDecided = false;
};
