// [catalogue] The shipped catalogue loads and holds what the game's features rely on.
// Cases:
// - it loads, with the counts and the ids the game names (items 1, 2, 20, hero 11, bosses)
// - variety: every hero rarity and role, both enemy styles, every spell kind, an artifact of
//   each statistic and rarity, levels of each type over at least three map sections
// - progression: a first party can be formed and its first level is easier than the last;
//   prices put heroes beyond the first levels' pay
// - findContentDir finds the shipped catalogue from the build directory
// - the shipped settings are the defaults that catalogues built in code (tests) start from
// - it checks clean (no warnings), and its largest save is far below the bound a save has
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "state/catalogue/Catalogue.h"
#include "state/save/Nrbf.h"
#include "state/save/SaveFile.h"

namespace {

const Catalogue& shipped() {
    static const Catalogue cat = loadCatalogue(TRIAD_SOURCE_CONTENT);
    return cat;
}

template <class L>
auto byId(const L& list, int32_t id) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.id == id; });
    EXPECT_NE(it, list.end()) << "id " << id;
    return it;
}

}  // namespace

TEST(ShippedCatalogue, HoldsTheNamedIdsAndCounts) {
    const Catalogue& cat = shipped();
    EXPECT_GE(cat.charList.size(), 12u);
    EXPECT_GE(cat.charEnemyList.size(), 30u);
    EXPECT_GE(cat.itemList.size(), 20u);
    EXPECT_GE(cat.spellList.size(), 24u);
    EXPECT_GE(cat.levelsData.size(), 15u);
    EXPECT_GE(cat.levelInfo.size(), 3u);
    for (int id = 1; id <= 12; ++id) byId(cat.charList, id);
    for (int id = 101; id <= 130; ++id) byId(cat.charEnemyList, id);

    EXPECT_EQ(byId(cat.itemList, 1)->itemType, ItemType::Health);
    EXPECT_EQ(byId(cat.itemList, 2)->itemType, ItemType::Mana);
    auto heart = byId(cat.itemList, 20);
    EXPECT_EQ(heart->itemType, ItemType::Artifact);
    EXPECT_FALSE(heart->showShop);
    bool looted = false;
    for (const Levels& l : cat.levelsData)
        looted = looted || std::count(l.lootItems.begin(), l.lootItems.end(), 20);
    EXPECT_TRUE(looted);

    // Each section's boss leads a boss level, since the achievement reads the first enemy.
    for (int boss : {117, 129, 137}) {
        bool leads = false;
        for (const Levels& l : cat.levelsData)
            leads = leads || (l.type == LevelType::boss && l.enemies[0] == boss);
        EXPECT_TRUE(leads) << boss;
    }
    EXPECT_FALSE(byId(cat.charList, 11)->buyed);
}

TEST(ShippedCatalogue, OffersVariety) {
    const Catalogue& cat = shipped();
    std::set<int> rarities, roles, casts, kinds, levelTypes, artifacts;
    for (const RUK_Hero& h : cat.charList) {
        rarities.insert(int(h.heroEpicity));
        roles.insert(int(h.heroRoll));
    }
    for (const RUK_Hero& e : cat.charEnemyList) casts.insert(int(e.heroCast));
    for (const RUK_Spell& s : cat.spellList) kinds.insert(int(s.spellType));
    for (const Levels& l : cat.levelsData) levelTypes.insert(int(l.type));
    for (const RUK_Item& i : cat.itemList)
        if (i.itemType == ItemType::Artifact)
            artifacts.insert(int(i.itemStats) * 10 + int(i.itemEpicity));
    EXPECT_EQ(rarities.size(), 4u);
    EXPECT_EQ(roles.size(), 3u);
    EXPECT_EQ(casts.size(), 2u);
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_EQ(levelTypes.size(), 3u);
    EXPECT_EQ(artifacts.size(), 9u);  // Critical, Hit, Armor x Common, Rare, Epic
}

TEST(ShippedCatalogue, MakesAProgression) {
    const Catalogue& cat = shipped();
    int owned = 0, cheapestToBuy = 1 << 30;
    for (const RUK_Hero& h : cat.charList) {
        owned += h.buyed;
        if (!h.buyed) cheapestToBuy = std::min(cheapestToBuy, h.price);
    }
    EXPECT_GE(owned, 3);
    // A new hero costs more than the first level pays: buying one is a goal.
    EXPECT_GT(cheapestToBuy, 5 * cat.levelsData[0].coins);

    auto strength = [&](const Levels& l) {
        int sum = 0;
        for (int id : l.enemies)
            if (id) {
                auto e = byId(cat.charEnemyList, id);
                sum += e->level * (e->level + e->stamina);
            }
        return sum;
    };
    EXPECT_LT(strength(cat.levelsData.front()) * 10, strength(cat.levelsData.back()));
    for (size_t i = 1; i < cat.levelsData.size(); ++i)
        EXPECT_GE(cat.levelsData[i].expReward, cat.levelsData[i - 1].expReward / 2) << i;
    for (int id : cat.levelsData[0].enemies)
        if (id) {
            EXPECT_EQ(byId(cat.charEnemyList, id)->level, 1);
        }
}

TEST(ShippedCatalogue, FoundFromTheBuildDirectory) {
    std::string dir = findContentDir("/nonexistent/build/x/triad");
    EXPECT_EQ(dir, TRIAD_SOURCE_CONTENT);
    EXPECT_NO_THROW(loadCatalogue(dir));
}

TEST(ShippedCatalogue, SettingsAreTheDefaults) {
    const Settings& s = shipped().settings;
    const Settings d;
    EXPECT_TRUE(s.gameMaster == d.gameMaster);
    // The shipped splash fades in a second, its own value; the fade's default is 3 s.
    SplashSettings splash = s.splash;
    EXPECT_EQ(splash.fadeTime, 1.0f);
    splash.fadeTime = d.splash.fadeTime;
    EXPECT_TRUE(splash == d.splash);
    EXPECT_TRUE(s.battle == d.battle);
    EXPECT_TRUE(s.level == d.level);
    EXPECT_TRUE(s.menu == d.menu);
    EXPECT_TRUE(s.ads == d.ads);
    EXPECT_TRUE(s.services == d.services);
}

TEST(ShippedCatalogue, ChecksCleanAndItsLargestSaveIsFarBelowTheBound) {
    EXPECT_TRUE(shipped().warnings.empty()) << shipped().warnings[0];
    // Every field of a save has a fixed width but the names, which come from the catalogue;
    // progress never makes a save larger than this one.
    DatosAGuardar d;
    d.inventory.assign(15, 0);
    d.artifacts.assign(3, 0);
    for (const RUK_Hero& h : shipped().charList) d.charData.emplace_back(h);
    d.isDisponible.assign(shipped().levelsData.size(), true);
    const size_t bytes = writeDatosAGuardar(d).size();
    RecordProperty("largest_save_bytes", int(bytes));
    std::printf("largest save of the shipped catalogue: %zu bytes (bound %zu)\n", bytes,
                MAX_SAVE_BYTES);
    EXPECT_LT(bytes * 64, MAX_SAVE_BYTES);
}
