/*
 * Plays the menu between two battles by fixed policies, changing the game master's coins,
 * inventory, equipped artifacts and hero records in place. A visit spends skill points, makes
 * room, shops as far as the policy goes, then equips the best artifacts owned and spends the
 * points of a hero just bought. The steps share the inventory, where 0 is an empty slot, and the
 * coins, so an earlier purchase limits the later ones. Hero records and catalogue heroes are
 * paired by index, so loops over both stop at the shorter list.
 */
#include "tools/MenuPlayer.h"

#include <algorithm>
#include <array>

#include "state/RUK_GameMaster.h"
#include "state/rules/Hero.h"

namespace tools {

namespace {

// Holds the value as a plain int, so one pair of lookups serves both policy enums.
struct Named {
    const char* name;
    int value;
};
constexpr std::array<Named, 6> kSkillNames{{{"armour-intellect", int(SkillPolicy::ArmourIntellect)},
                                            {"even", int(SkillPolicy::Even)},
                                            {"critical", int(SkillPolicy::Critical)},
                                            {"hit", int(SkillPolicy::Hit)},
                                            {"random", int(SkillPolicy::Random)},
                                            {"none", int(SkillPolicy::None)}}};
constexpr std::array<Named, 4> kShopNames{{{"nothing", int(ShopPolicy::Nothing)},
                                           {"potions", int(ShopPolicy::Potions)},
                                           {"artifacts", int(ShopPolicy::Artifacts)},
                                           {"heroes", int(ShopPolicy::Heroes)}}};

template <size_t N>
const char* nameOf(const std::array<Named, N>& names, int value) {
    for (const Named& n : names)
        if (n.value == value) return n.name;
    return "?";
}

// Matches the whole text, case included; `out` keeps its old value when nothing matches.
template <size_t N>
bool parse(const std::array<Named, N>& names, const std::string& text, int& out) {
    for (const Named& n : names)
        if (text == n.name) {
            out = n.value;
            return true;
        }
    return false;
}

// The pointer leads into `items`, so it holds only while that vector is not resized; an unknown id
// gives null.
const RUK_Item* itemOf(const std::vector<RUK_Item>& items, int32_t id) {
    for (const RUK_Item& it : items)
        if (it.id == id) return &it;
    return nullptr;
}

bool isPotion(const RUK_Item& it) {
    return it.itemType == ItemType::Health || it.itemType == ItemType::Mana;
}

// How many potions of each kind the player keeps for a battle.
constexpr int kHealthStock = 3, kManaStock = 2;

// Empty slots and ids the catalogue does not know count for nothing.
int countOf(const RUK_GameMaster& gm, ItemType type) {
    int n = 0;
    for (int32_t id : gm.inventory)
        if (const RUK_Item* it = id > 0 ? itemOf(gm.itemList, id) : nullptr)
            n += it->itemType == type;
    return n;
}

int freeSlots(const RUK_GameMaster& gm) {
    return int(std::count(gm.inventory.begin(), gm.inventory.end(), 0));
}

// The potions of the shop topped up to the stock: the strongest one within a quarter of the
// coins, or else the cheapest one the coins pay for.
void buyPotions(RUK_GameMaster& gm, MenuVisit& visit) {
    // Health comes first, so it has first claim on the coins and the free slots.
    for (ItemType type : {ItemType::Health, ItemType::Mana}) {
        const int want = type == ItemType::Health ? kHealthStock : kManaStock;
        // The choice is made anew for each potion, because the quarter shrinks with the coins: at
        // 100 coins a price of 25 still fits, at 75 the limit is 18.
        while (countOf(gm, type) < want && freeSlots(gm) > 0) {
            const RUK_Item *best = nullptr, *cheapest = nullptr;
            for (const RUK_Item& it : gm.itemList) {
                if (!it.showShop || it.itemType != type) continue;
                if (it.price * 4 <= gm.coins && (!best || it.value > best->value)) best = &it;
                if (!cheapest || it.price < cheapest->price) cheapest = &it;
            }
            // The cheapest one has not been checked against the coins here; the purchase itself
            // decides that.
            const RUK_Item* pick = best ? best : cheapest;
            if (!pick) break;
            const int32_t before = gm.coins;
            // A refused purchase changes neither the count nor the choice, so without this break
            // the loop would not end. It leaves only this kind of potion.
            if (rules::buyItem(gm.coins, gm.inventory, *pick) != rules::Purchase::Bought) break;
            visit.spentOnItems += before - gm.coins;
        }
    }
}

// Gives each artifact id once, in inventory order, however many copies there are.
std::vector<int32_t> artifactsOwned(const RUK_GameMaster& gm) {
    std::vector<int32_t> out;
    for (int32_t id : gm.inventory) {
        const RUK_Item* it = id > 0 ? itemOf(gm.itemList, id) : nullptr;
        if (it && it->itemType == ItemType::Artifact &&
            std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
    }
    return out;
}

// The best ordered choice of up to `slots` of the candidates (the slot order decides which
// hit and armour artifact counts).
std::vector<int32_t> bestSet(const std::vector<int32_t>& candidates, size_t slots,
                             const std::vector<RUK_Item>& items) {
    // Both lists keep `slots` entries throughout, with 0 for a slot left empty; the empty set is
    // the score to beat.
    std::vector<int32_t> best(slots, 0), pick(slots, 0);
    double bestScore = artifactScore(best, items);
    // Every ordered choice: at most 15 x 14 x 13 of them.
    auto search = [&](auto&& self, size_t slot) -> void {
        if (slot == slots) {
            double s = artifactScore(pick, items);
            // The small margin keeps rounding noise from counting as a gain, so of equal sets the
            // first one found stays.
            if (s > bestScore + 1e-9) {
                bestScore = s;
                best = pick;
            }
            return;
        }
        // An empty slot is tried before any candidate. With two slots and candidates 5 and 7 the
        // order is 0 0, 0 5, 0 7, 5 0, 5 7, 7 0, 7 5.
        pick[slot] = 0;
        self(self, slot + 1);
        for (int32_t id : candidates) {
            // Only the slots before this one are searched, as later ones are not chosen yet; an id
            // is used once in a set.
            if (std::find(pick.begin(), pick.begin() + long(slot), id) != pick.begin() + long(slot))
                continue;
            pick[slot] = id;
            self(self, slot + 1);
        }
        pick[slot] = 0;
    };
    // The lambda gets itself as an argument because it cannot name itself inside its own
    // initializer.
    search(search, 0);
    return best;
}

void equipBest(RUK_GameMaster& gm) {
    const std::vector<int32_t> best = bestSet(artifactsOwned(gm), gm.artifacts.size(), gm.itemList);
    // An equal set in another order is not worth a change, so the equipment stays as it is.
    if (artifactScore(best, gm.itemList) <= artifactScore(gm.artifacts, gm.itemList) + 1e-9) return;
    // Every slot has to be emptied first, or the new artifacts would land around the old ones and
    // lose their order.
    for (int s = 0; s < int(gm.artifacts.size()); ++s) rules::takeOffArtifact(gm.artifacts, s);
    // Equipping fills the first empty slot: in this order the set lands in its own order.
    for (int32_t id : best)
        if (const RUK_Item* it = id > 0 ? itemOf(gm.itemList, id) : nullptr)
            rules::equipArtifact(gm.artifacts, *it);
}

// What the potion stock costs at the cheapest prices: the coins kept back from bigger buys.
int32_t potionReserve(const RUK_GameMaster& gm) {
    // Counts the full stock, whatever potions are already held: health at 10 and mana at 15 keep
    // back 3 x 10 + 2 x 15 = 60 coins.
    int32_t sum = 0;
    for (int32_t id : potionStock(gm.itemList, ShopPolicy::Potions))
        if (const RUK_Item* it = itemOf(gm.itemList, id)) sum += it->price;
    return sum;
}

// Buys one artifact at most in a visit.
void buyArtifact(RUK_GameMaster& gm, MenuVisit& visit) {
    if (freeSlots(gm) == 0) return;
    const double now = artifactScore(gm.artifacts, gm.itemList);
    const RUK_Item* pick = nullptr;
    double pickGain = 0;
    std::vector<int32_t> owned = artifactsOwned(gm);
    for (const RUK_Item& it : gm.itemList) {
        if (!it.showShop || it.itemType != ItemType::Artifact ||
            it.price > gm.coins - potionReserve(gm))
            continue;
        // A second copy could not join the set, since the search uses each id once.
        if (std::find(owned.begin(), owned.end(), it.id) != owned.end()) continue;
        std::vector<int32_t> with = owned;
        with.push_back(it.id);
        // The candidate is judged within the best set it can form with the owned ones, not by its
        // own score, because slots are limited and their order matters.
        const double gain =
            artifactScore(bestSet(with, gm.artifacts.size(), gm.itemList), gm.itemList) - now;
        // Starting from a gain of 0, an artifact that improves nothing is never picked; on a tie
        // the earlier catalogue entry stays.
        if (gain > pickGain + 1e-9) {
            pick = &it;
            pickGain = gain;
        }
    }
    if (!pick) return;
    const int32_t before = gm.coins;
    if (rules::buyItem(gm.coins, gm.inventory, *pick) == rules::Purchase::Bought)
        visit.spentOnItems += before - gm.coins;
}

void buyHero(RUK_GameMaster& gm, MenuVisit& visit) {
    CharaterSave* pick = nullptr;
    int32_t price = 0;
    for (size_t i = 0; i < gm.charData.size() && i < gm.charList.size(); ++i) {
        CharaterSave& rec = gm.charData[i];
        const int32_t p = gm.charList[i].price;
        // With 200 coins and a reserve of 60, a hero may cost up to 140.
        if (rec.buyed || p > gm.coins - potionReserve(gm)) continue;
        if (!pick || p > price) {
            pick = &rec;
            price = p;
        }
    }
    if (pick && rules::buyHero(gm.coins, price, *pick)) {
        // The visit reads these ids afterwards to spend the new hero's points.
        visit.heroesBought.push_back(pick->id);
        visit.spentOnHeroes += price;
    }
}

// Keeps two slots free for loot: the weakest artifacts that are not equipped go first.
void makeRoom(RUK_GameMaster& gm) {
    // Each pass throws away one item and looks again, so the loop relies on the throw freeing a
    // slot.
    while (freeSlots(gm) < 2) {
        int worst = -1;
        double worstScore = 0;
        for (size_t s = 0; s < gm.inventory.size(); ++s) {
            const int32_t id = gm.inventory[s];
            const RUK_Item* it = id > 0 ? itemOf(gm.itemList, id) : nullptr;
            if (!it || isPotion(*it)) continue;
            // The last copy of an equipped artifact stays; spare copies may go. With 5 equipped
            // and held twice, one copy can be thrown, then the other is protected.
            if (std::find(gm.artifacts.begin(), gm.artifacts.end(), id) != gm.artifacts.end() &&
                std::count(gm.inventory.begin(), gm.inventory.end(), id) == 1)
                continue;
            const double score = artifactScore({id}, gm.itemList);
            if (worst < 0 || score < worstScore) {
                worst = int(s);
                worstScore = score;
            }
        }
        // Nothing left that may go: fewer than two slots can then remain free.
        if (worst < 0) return;
        // `worst` is an inventory slot, not an item id.
        rules::throwAwayItem(gm.inventory, gm.artifacts, worst);
    }
}

}  // namespace

const char* skillPolicyName(SkillPolicy p) {
    return nameOf(kSkillNames, int(p));
}
const char* shopPolicyName(ShopPolicy p) {
    return nameOf(kShopNames, int(p));
}
bool parseSkillPolicy(const std::string& name, SkillPolicy& out) {
    int v = 0;
    if (!parse(kSkillNames, name, v)) return false;
    out = SkillPolicy(v);
    return true;
}
bool parseShopPolicy(const std::string& name, ShopPolicy& out) {
    int v = 0;
    if (!parse(kShopNames, name, v)) return false;
    out = ShopPolicy(v);
    return true;
}

rules::Stat nextStat(const CharaterSave& rec, const RUK_Hero& base, SkillPolicy policy,
                     std::mt19937_64& random) {
    // The entries must stand in the order of rules::Stat, because the even policy casts an index
    // straight to it.
    const int32_t gained[rules::kStatCount] = {rec.critical - base.critical, rec.hit - base.hit,
                                               rec.armor - base.armor, rec.stamina - base.stamina,
                                               rec.intellect - base.intellect};
    switch (policy) {
        case SkillPolicy::ArmourIntellect:
            // A tie goes to armour, so from equal gains the points start there and then go to
            // whichever lags.
            return gained[2] <= gained[4] ? rules::Stat::Armor : rules::Stat::Intellect;
        case SkillPolicy::Even: {
            int least = 0;
            // The first of equal ones wins: gains of 2, 1, 1, 3, 1 give index 1.
            for (int s = 1; s < rules::kStatCount; ++s)
                if (gained[s] < gained[least]) least = s;
            return rules::Stat(least);
        }
        case SkillPolicy::Critical:
            return rules::Stat::Critical;
        case SkillPolicy::Hit:
            return rules::Stat::Hit;
        case SkillPolicy::Random:
        case SkillPolicy::None:
            break;
    }
    // The generator is drawn from only here, so the other policies leave its sequence untouched.
    return rules::Stat(std::uniform_int_distribution<int>(0, rules::kStatCount - 1)(random));
}

void spendSkillPoints(CharaterSave& rec, const RUK_Hero& base, SkillPolicy policy,
                      std::mt19937_64& random) {
    // The points stay on the record unspent; nextStat would otherwise choose at random for this
    // policy.
    if (policy == SkillPolicy::None) return;
    while (rec.skills > 0)
        if (!rules::spendSkillPoint(rec, nextStat(rec, base, policy, random))) break;
}

void raiseHero(CharaterSave& rec, const RUK_Hero& base, int32_t level, SkillPolicy policy,
               uint64_t seed) {
    if (level <= rec.level) return;
    // Added to any points still unspent: from level 3 to 7 it is 2 x 4 = 8 more.
    rec.skills += 2 * (level - rec.level);
    rec.level = level;
    rec.exp = 0;
    // A generator of its own makes the result depend on the seed alone, not on earlier draws.
    std::mt19937_64 random(seed);
    spendSkillPoints(rec, base, policy, random);
}

double artifactScore(const std::vector<int32_t>& artifacts, const std::vector<RUK_Item>& items) {
    const rules::ArtifactBonus b = rules::artifactBonuses(artifacts, items);
    // Armour 2, critical 4 and hit 3 score 8 + 6 + 3 = 17.
    return 4.0 * b.armor + 1.5 * b.critical + 1.0 * b.hit;
}

std::vector<int32_t> potionStock(const std::vector<RUK_Item>& items, ShopPolicy policy) {
    std::vector<int32_t> out;
    if (policy == ShopPolicy::Nothing) return out;
    for (ItemType type : {ItemType::Health, ItemType::Mana}) {
        const RUK_Item* cheapest = nullptr;
        for (const RUK_Item& it : items)
            if (it.showShop && it.itemType == type && (!cheapest || it.price < cheapest->price))
                cheapest = &it;
        if (!cheapest) continue;
        // The id is repeated once per potion; a kind the shop does not show is left out.
        out.insert(out.end(), size_t(type == ItemType::Health ? kHealthStock : kManaStock),
                   cheapest->id);
    }
    return out;
}

MenuVisit visitMenu(RUK_GameMaster& gm, SkillPolicy skills, ShopPolicy shop,
                    std::mt19937_64& random) {
    MenuVisit visit;
    for (size_t i = 0; i < gm.charData.size() && i < gm.charList.size(); ++i)
        if (gm.charData[i].buyed) spendSkillPoints(gm.charData[i], gm.charList[i], skills, random);
    // Comes before the shopping, because purchases need free slots.
    makeRoom(gm);
    // These comparisons rely on the order in which ShopPolicy declares its values.
    if (shop >= ShopPolicy::Potions) buyPotions(gm, visit);
    // The hero goes before the artifact and so has first claim on the coins above the reserve.
    if (shop >= ShopPolicy::Heroes) buyHero(gm, visit);
    if (shop >= ShopPolicy::Artifacts) buyArtifact(gm, visit);
    // Runs after the purchases, so a new artifact is considered too.
    equipBest(gm);
    // A hero bought here has its points to spend before it plays.
    for (int32_t id : visit.heroesBought)
        for (size_t i = 0; i < gm.charData.size() && i < gm.charList.size(); ++i)
            if (gm.charData[i].id == id)
                spendSkillPoints(gm.charData[i], gm.charList[i], skills, random);
    return visit;
}

std::vector<int> chooseParty(const RUK_GameMaster& gm) {
    std::vector<size_t> owned;
    for (size_t i = 0; i < gm.charData.size() && i < gm.charList.size(); ++i)
        if (gm.charData[i].buyed) owned.push_back(i);
    // Sorts indices, so level and price can be read from the two lists. Levels 5, 7, 5 with prices
    // 100, 50, 300 give 1, 2, 0; full ties keep the roster's order.
    std::stable_sort(owned.begin(), owned.end(), [&](size_t a, size_t b) {
        if (gm.charData[a].level != gm.charData[b].level)
            return gm.charData[a].level > gm.charData[b].level;
        return gm.charList[a].price > gm.charList[b].price;
    });
    std::vector<int> party;
    // Gives hero ids, not indices, and fewer than three when fewer are owned.
    for (size_t k = 0; k < owned.size() && party.size() < 3; ++k)
        party.push_back(gm.charData[owned[k]].id);
    return party;
}

}  // namespace tools
