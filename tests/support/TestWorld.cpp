/*
 * Gives a test a folder that lasts as long as one object, and builds a small catalogue in memory
 * from index arithmetic, so expected values can be worked out by hand. The catalogue reads no
 * file. Its entries refer to one another by id (heroes to spells, levels to enemy 101 and item 1),
 * so those ids have to change together.
 */
#include "support/TestWorld.h"

#include <unistd.h>

#include <atomic>
#include <random>

#include <fmt/format.h>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    std::random_device rd;
    // The process id keeps parallel test processes apart and the counter keeps objects of one
    // process apart; the random number covers a process id used again.
    m_path = (base / fmt::format("triad-test-{}-{}-{}", ::getpid(), counter++, rd())).string();
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

Catalogue smallCatalogue(int heroes, int levels) {
    Catalogue c;
    for (int i = 1; i <= heroes; ++i) {
        RUK_Hero h;
        h.heroName = fmt::format("Hero{}", i);
        h.id = i;
        h.level = 1;
        h.stamina = 2 + i;
        h.intellect = 1 + i;
        h.critical = i;
        h.hit = 3;
        h.armor = 2;
        h.skills = i % 2;
        h.spellID = {1, 2, 3};
        // With the default four heroes, 1 to 3 are owned and hero 4, at 400, is left to buy.
        h.buyed = i <= 3;
        h.price = 100 * i;
        c.charList.push_back(h);
    }
    RUK_Hero e;
    e.heroName = "E101";
    e.id = 101;
    e.heroType = HeroType::Enemy;
    e.spellID = {1, 1, 1};
    c.charEnemyList.push_back(e);
    for (int i = 1; i <= 3; ++i) {
        RUK_Item it;
        it.id = i;
        it.itemName = fmt::format("I{}", i);
        it.itemType = i == 1 ? ItemType::Health : i == 2 ? ItemType::Mana : ItemType::Artifact;
        c.itemList.push_back(it);
        RUK_Spell sp;
        sp.id = i;
        sp.spellName = fmt::format("S{}", i);
        c.spellList.push_back(sp);
    }
    for (int i = 0; i < levels; ++i) {
        Levels l;
        l.enemies = {101, 0, 0, 0, 0, 0};
        l.lootItems = {1};
        l.coins = 10;
        l.expReward = 50;
        c.levelsData.push_back(l);
    }
    c.wordsList = {{"A1", "Hello", "Hola"}, {"A1", "Second", "Segundo"}, {"B2", "Bye", "Adiós"}};
    return c;
}

}  // namespace testing_support
