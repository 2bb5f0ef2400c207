#pragma once
// The level's outcome: the loot roll at the start, the clock label, who has won, the victory
// window's texts and crystal gauge, and the payment of a victory.
//
// RUK_Level rolls the loot once when the battle starts and keeps the LootRoll's fields; each
// frame it asks levelOutcome what to open and shows clockText of its timer; the victory
// sequence sets the gauge to each of crystalFills in turn, and the exit calls addRewards on
// the game master, saving (Guardar) only when it returns true.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "state/Records.h"
#include "state/rules/Coins.h"

namespace rules {

struct LootRoll {
    std::vector<float> randomLoot;  // one roll from 1 to 99 per candidate
    float lootParcentWinner = 0;
    int32_t indexLoot = 0;
    int32_t idLoot = 0;  // 0 only for a level with no candidates, which the catalogue refuses
};
// The highest roll wins; of equal rolls the earlier candidate.
LootRoll randItemLoot(const std::vector<int32_t>& lootItems, engine::Random& random);

struct Clock {
    float minutes = 0;
    float seconds = 0;
    std::string text;  // "00 : 09", "01 : 15", from ten minutes on "10 : 5"
};
Clock clockText(float timer);

// The gauge's fill at each crystal step: one step per survivor, none for another count.
std::vector<float> crystalFills(int32_t crystals);

enum class Outcome { Undecided, Defeat, Victory };
// The counters are last frame's; when both sides fall together the battle is lost.
Outcome levelOutcome(int32_t heroAliveCounter, int32_t enemyAliveCounter, bool levelFinalized);

// The victory and offer windows' amounts: "<amount> <size=140>N5</size>" for coins and
// "<amount> <size=140>L7.</size>" for experience, with the words already looked up.
std::string coinsText(int64_t coins, const std::string& wordN5);
std::string expText(int64_t exp, const std::string& wordL7);

// One hero's share of experience and its level-ups: at most five per payment, 2 skill points
// each, never past maxLevel. A hero already at maxLevel gains nothing.
void addExperience(CharaterSave& rec, int64_t gained, const std::vector<int32_t>& levelsEXP,
                   int32_t maxLevel);

// The loot goes into the first slot holding 0 and becomes itemWon. A full inventory keeps
// every slot as it was and returns false: the loot is not given, and nothing is overwritten.
bool addItemToInventory(std::vector<int32_t>& inventory, int32_t idLoot, int32_t& itemWon);

struct Reward {
    int32_t multiplier = 1;  // 2 once the rewarded video was accepted
    int32_t enemyAliveCounter = 0;
    int32_t heroAliveCounter = 0;
    int32_t exp = 0;    // the level's expReward
    int32_t coins = 0;  // the level's coins
    int32_t idLoot = 0;
    int32_t bossId = 0;  // the first enemy placed
};

// Pays a won battle into the game master's progress (RUK_GameMaster, or a test's stand-in
// with the same fields). Returns false, changing nothing, when the battle was not won.
template <class GM>
bool addRewards(GM& gm, const Reward& r) {
    if (r.enemyAliveCounter != 0) return false;
    ++gm.appTrys;
    gm.coins = addCoins(gm.coins, int64_t(r.multiplier) * r.coins);
    const int32_t next = gm.indexLevel + 1;
    if (gm.indexLevel < int32_t(gm.levelsData.size()) - 1 && next >= 0 &&
        size_t(next) < gm.isDisponible.size())
        gm.isDisponible[size_t(next)] = true;

    const int32_t maxLevel = int32_t(gm.maxLevel);
    // Dead party members receive the same share as the survivors.
    const int64_t gained = int64_t(r.multiplier) * r.exp * r.heroAliveCounter;
    auto record = [&](int32_t id) -> CharaterSave* {
        for (auto& c : gm.charData)
            if (c.id == id) return &c;
        return nullptr;
    };
    for (int32_t id : gm.heroSelected)
        if (CharaterSave* rec = record(id)) addExperience(*rec, gained, gm.levelsEXP, maxLevel);
    for (int32_t id : gm.heroSelected) {
        CharaterSave* rec = record(id);
        if (rec && rec->level >= maxLevel) {
            rec->exp = 0;
            rec->level = maxLevel;
        }
    }

    addItemToInventory(gm.inventory, r.idLoot, gm.itemWon);
    gm.bossName = std::to_string(r.bossId);
    return true;
}

}  // namespace rules
