#pragma once
// The simulator's player between battles: what it does in the menu, as a player who follows
// one plan would. Everything goes through the menu's own rules (state/rules/Progress.h).
//
//   skill points  every unspent point of every owned hero, by the skill policy;
//   shop          cumulative: potions tops up a stock of health and mana potions; artifacts
//                 also buys the shop's artifact that raises the equipped set most; heroes also
//                 buys the dearest hero it can afford;
//   artifacts     the best set of the inventory's artifacts equipped (whatever the shop
//                 policy: loot is equipped too);
//   inventory     when fewer than two slots are free, the weakest artifacts not equipped are
//                 thrown away, so loot keeps a place;
//   party         the three owned heroes of the highest level (the dearer first of equal ones).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "state/Records.h"
#include "state/rules/Progress.h"

class RUK_GameMaster;

namespace tools {

enum class SkillPolicy { ArmourIntellect, Even, Critical, Hit, Random, None };
enum class ShopPolicy { Nothing, Potions, Artifacts, Heroes };

// The flag names: "armour-intellect", "even", "critical", "hit", "random", "none"; "nothing",
// "potions", "artifacts", "heroes".
const char* skillPolicyName(SkillPolicy p);
const char* shopPolicyName(ShopPolicy p);
bool parseSkillPolicy(const std::string& name, SkillPolicy& out);
bool parseShopPolicy(const std::string& name, ShopPolicy& out);

// The statistic the policy puts the next point on. `base` is the hero's catalogue record, so
// the points spent so far are the record's statistics over it.
rules::Stat nextStat(const CharaterSave& rec, const RUK_Hero& base, SkillPolicy policy,
                     std::mt19937_64& random);
// Spends every point the hero has.
void spendSkillPoints(CharaterSave& rec, const RUK_Hero& base, SkillPolicy policy,
                      std::mt19937_64& random);

// A hero taken to `level` as the experience would have taken it: 2 points a level gained,
// spent by the policy. A level at or below the hero's own changes nothing.
void raiseHero(CharaterSave& rec, const RUK_Hero& base, int32_t level, SkillPolicy policy,
               uint64_t seed);

// What an artifact set adds, weighed for the auto-player's party: armour divides the damage
// taken, critical raises both the damage and its chance, hit only the damage.
double artifactScore(const std::vector<int32_t>& artifacts, const std::vector<RUK_Item>& items);

// The potions a player of this shop policy keeps for a battle (none for "nothing").
std::vector<int32_t> potionStock(const std::vector<RUK_Item>& items, ShopPolicy policy);

struct MenuVisit {
    std::vector<int32_t> heroesBought;
    int32_t spentOnHeroes = 0, spentOnItems = 0;
};

// One visit of the menu before a battle, in the order above. Returns what it bought.
MenuVisit visitMenu(RUK_GameMaster& gm, SkillPolicy skills, ShopPolicy shop,
                    std::mt19937_64& random);

// The party for the next battle.
std::vector<int> chooseParty(const RUK_GameMaster& gm);

}  // namespace tools
