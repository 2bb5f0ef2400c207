#include "battle/rules/Outcome.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "state/RUK_GameMaster.h"

namespace rules {

LootRoll randItemLoot(const std::vector<int32_t>& lootItems, engine::Random& random) {
    LootRoll l;
    for (size_t i = 0; i < lootItems.size(); ++i)
        l.randomLoot.push_back(float(random.range(1, 100)));
    for (size_t i = 0; i < l.randomLoot.size(); ++i) {
        if (l.randomLoot[i] > l.lootParcentWinner) {
            l.lootParcentWinner = l.randomLoot[i];
            l.indexLoot = int32_t(i);
        }
    }
    if (!lootItems.empty()) l.idLoot = lootItems[size_t(l.indexLoot)];
    return l;
}

Clock clockText(float timer) {
    // A clock cannot run backwards, and a float past the int range would be undefined to cut.
    const float clamped = std::clamp(timer, 0.0f, float(std::numeric_limits<int32_t>::max() / 2));
    const int32_t t = int32_t(clamped);
    const int32_t m = t / 60, s = t % 60;
    Clock c{float(m), float(s), {}};
    // Only the minutes below ten and the seconds below ten get a leading 0, so ten minutes
    // and on reads "10 : 0".
    if (t >= 600)
        c.text = fmt::format("{} : {}", m, s);
    else if (s > 9)
        c.text = fmt::format("0{} : {}", m, s);
    else
        c.text = fmt::format("0{} : 0{}", m, s);
    return c;
}

std::vector<float> crystalFills(int32_t crystals) {
    switch (crystals) {
        case 3:
            return {0.34f, 0.66f, 1.0f};
        case 2:
            return {0.34f, 0.66f};
        case 1:
            return {0.34f};
        default:
            return {};
    }
}

Outcome levelOutcome(int32_t heroAliveCounter, int32_t enemyAliveCounter, bool levelFinalized) {
    if (levelFinalized) return Outcome::Undecided;
    if (heroAliveCounter == 0) return Outcome::Defeat;
    if (enemyAliveCounter == 0) return Outcome::Victory;
    return Outcome::Undecided;
}

std::string coinsText(int64_t coins, const std::string& wordN5) {
    return fmt::format("{} <size=140>{}</size>", coins, wordN5);
}

std::string expText(int64_t exp, const std::string& wordL7) {
    return fmt::format("{} <size=140>{}.</size>", exp, wordL7);
}

void addExperience(CharaterSave& rec, int64_t gained, const std::vector<int32_t>& levelsEXP,
                   int32_t maxLevel) {
    if (rec.level >= maxLevel) return;
    // Held in 64 bits and kept inside the record's range: a saved total can be anything.
    rec.exp =
        int32_t(std::clamp<int64_t>(int64_t(rec.exp) + gained, std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max()));
    for (int i = 0; i < 5; ++i) {
        // A level with no entry in the table (0, or beyond it) gives no level-up.
        const int32_t k = rec.level - 1;
        if (rec.level >= maxLevel || k < 0 || size_t(k) >= levelsEXP.size()) break;
        const int32_t threshold = levelsEXP[size_t(k)];
        if (rec.exp < threshold) break;
        rec.exp -= threshold;
        rec.level += 1;
        rec.skills += 2;
    }
}

bool addItemToInventory(std::vector<int32_t>& inventory, int32_t idLoot, int32_t& itemWon) {
    if (idLoot < 1) return false;
    auto slot = std::find(inventory.begin(), inventory.end(), 0);
    if (slot == inventory.end()) return false;
    *slot = idLoot;
    itemWon = idLoot;
    return true;
}

// The battle pays into the game master itself.
template bool addRewards<RUK_GameMaster>(RUK_GameMaster&, const Reward&);

}  // namespace rules
