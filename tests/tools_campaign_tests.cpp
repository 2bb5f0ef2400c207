// The campaign simulator [tools]:
// - a campaign's victories are paid by the game's own rules (coins, doubled by a watched
//   video), level after level from a new game;
// - the menu player spends points by each policy, stocks potions and equips the best
//   artifact;
// - two shards merged equal one run, its --plot is a picture, and a campaign in two shards'
//   results is refused;
// - the shipped curve keeps its bands for the median player: the first boss within 20
//   minutes, no level more than 6 battles beyond the one before it, 2 to 4 hours in all, no
//   section beginning at next to nothing, every hero affordable and bought heroes starting
//   near the party's level, each of the even, critical, hit and armour-intellect skill
//   policies within twice the battles of the best of them; the stored recommended levels
//   match the campaigns'.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/RUK_GameMaster.h"
#include "state/rules/Hero.h"
#include "support/Script.h"
#include "support/TestWorld.h"
#include "tools/Campaign.h"
#include "tools/ContentCheck.h"
#include "tools/Simulate.h"

namespace {

const Catalogue& shipped() {
    static Catalogue c = loadCatalogue(TRIAD_SOURCE_CONTENT);
    return c;
}

}  // namespace

TEST(Campaign, VictoriesArePaidByTheGamesRules) {
    const Catalogue& c = shipped();
    int32_t coins = 0;
    for (int l = 0; l < 3; ++l) coins += c.levelsData[size_t(l)].coins;
    for (bool videos : {false, true}) {
        tools::CampaignOptions o;
        o.maxBattles = 3;
        o.videos = videos;
        const tools::CampaignRun run = tools::playCampaign(c, o, 0);
        EXPECT_EQ(run.battles, 3);
        EXPECT_FALSE(run.finished);
        for (int l = 0; l < 3; ++l)
            EXPECT_EQ(run.levels[size_t(l)].battles, l + 1) << "the first three levels in turn";
        EXPECT_EQ(run.levels[3].battles, 0);
        EXPECT_EQ(run.coinsEarned, (videos ? 2 : 1) * coins) << videos;
        const double menu = videos ? 60 : 30;
        EXPECT_GT(run.minutes, 3 * menu / 60) << "battle time on top of the menus'";
    }
}

TEST(Campaign, MenuPlayerSpendsByPolicyStocksPotionsAndEquips) {
    const Catalogue& c = shipped();
    const RUK_Hero& lyra = c.charList[1];
    struct Case {
        tools::SkillPolicy policy;
        int critical, hit, armor, stamina, intellect, unspent;
    } cases[] = {
        {tools::SkillPolicy::ArmourIntellect, 0, 0, 4, 0, 4, 0},
        {tools::SkillPolicy::Even, 2, 2, 2, 1, 1, 0},
        {tools::SkillPolicy::Critical, 8, 0, 0, 0, 0, 0},
        {tools::SkillPolicy::Hit, 0, 8, 0, 0, 0, 0},
        {tools::SkillPolicy::None, 0, 0, 0, 0, 0, 8},
    };
    for (const auto& k : cases) {
        CharaterSave rec;
        rec.level = 1;
        rec.critical = lyra.critical;
        rec.hit = lyra.hit;
        rec.armor = lyra.armor;
        rec.stamina = lyra.stamina;
        rec.intellect = lyra.intellect;
        tools::raiseHero(rec, lyra, 5, k.policy, 1);
        const char* name = tools::skillPolicyName(k.policy);
        EXPECT_EQ(rec.level, 5) << name;
        EXPECT_EQ(rec.critical - lyra.critical, k.critical) << name;
        EXPECT_EQ(rec.hit - lyra.hit, k.hit) << name;
        EXPECT_EQ(rec.armor - lyra.armor, k.armor) << name;
        EXPECT_EQ(rec.stamina - lyra.stamina, k.stamina) << name;
        EXPECT_EQ(rec.intellect - lyra.intellect, k.intellect) << name;
        EXPECT_EQ(rec.skills, k.unspent) << name;
    }

    tools::SimWorld sim(c, 1);
    RUK_GameMaster& gm = sim.gameMaster();
    gm.coins = 1000;
    std::mt19937_64 random(1);
    tools::visitMenu(gm, tools::SkillPolicy::Even, tools::ShopPolicy::Artifacts, random);
    int health = 0, mana = 0;
    for (int32_t id : gm.inventory)
        for (const RUK_Item& it : c.itemList)
            if (it.id == id) {
                health += it.itemType == ItemType::Health;
                mana += it.itemType == ItemType::Mana;
            }
    EXPECT_EQ(health, 3);
    EXPECT_EQ(mana, 2);
    EXPECT_GT(rules::artifactBonuses(gm.artifacts, c.itemList).armor, 0)
        << "armour counts most: the bought artifact is one";
    EXPECT_LT(gm.coins, 1000);
    EXPECT_EQ(tools::chooseParty(gm), (std::vector<int>{1, 2, 3})) << "the heroes it owns";
}

// The bands ask for many campaigns, which a sanitized build plays many times slower: there the
// test is skipped, and the optimised build of the same tests (scripts/test runs both) checks it.
TEST(Campaign, ShippedCurveKeepsItsBands) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "whole campaigns: checked by the optimised build's tests";
#endif
    const Catalogue& c = shipped();
    auto play = [&](tools::SkillPolicy skills, int seeds) {
        tools::CampaignOptions o;
        o.seeds = seeds;
        o.jobs = 4;
        o.skills = skills;
        return tools::runCampaigns(c, o);
    };
    const tools::CampaignReport report = play(tools::SkillPolicy::ArmourIntellect, 8);
    const nlohmann::json j = tools::campaignJson(report);

    ASSERT_EQ(j["finished"], 1.0) << j.dump();
    EXPECT_EQ(j["stalled"], 0);
    const auto& levels = j["levels"];
    auto median = [&](size_t l, const char* figure) {
        return levels[l][figure]["median"].get<double>();
    };
    EXPECT_LE(median(5, "minutesToFirstWin"), 20) << "the first boss within the first 20 minutes";
    for (size_t l = 1; l < levels.size(); ++l)
        EXPECT_LE(median(l, "battlesBeyondLevelBefore"), 6)
            << "battles beyond level " << l - 1 << " to win level " << l;
    const double minutes = j["minutes"]["median"].get<double>();
    EXPECT_GE(minutes, 120) << "2 to 4 hours";
    EXPECT_LE(minutes, 240) << "2 to 4 hours";
    // A section does not begin again at next to nothing: its first level costs the party more
    // than a tenth of its health when first won (the first section's first level, the
    // tutorial's, leaves it about 95%).
    const size_t sections = c.levelInfo.size(), count = c.levelsData.size();
    for (size_t s = 1; s < sections; ++s) {
        const size_t first = (s * count + sections - 1) / sections;
        EXPECT_LE(median(first, "healthLeftAtFirstWin"), 0.9)
            << "section " << s + 1 << " begins at level " << first;
    }

    // Each reasonable skill policy finishes within twice the battles of the best one.
    std::vector<std::pair<std::string, double>> policies = {
        {"armour-intellect", j["battles"]["median"].get<double>()}};
    for (tools::SkillPolicy p :
         {tools::SkillPolicy::Even, tools::SkillPolicy::Critical, tools::SkillPolicy::Hit}) {
        const nlohmann::json other = tools::campaignJson(play(p, 6));
        ASSERT_EQ(other["finished"], 1.0) << tools::skillPolicyName(p) << " " << other.dump();
        policies.emplace_back(tools::skillPolicyName(p), other["battles"]["median"].get<double>());
    }
    double best = policies[0].second;
    for (const auto& [name, battles] : policies) best = std::min(best, battles);
    for (const auto& [name, battles] : policies)
        EXPECT_LE(battles, 2 * best) << name << " against the best policy's " << best;

    std::vector<double> earned;
    for (const auto& run : report.runs) earned.push_back(run.coinsEarned);
    const double paid = tools::spreadOf(earned).median;
    for (const RUK_Hero& hero : c.charList)
        if (!hero.buyed) {
            EXPECT_LE(hero.price, paid) << hero.heroName << " affordable by the campaign's end";
        }
    // A hero bought joins at about the party's level.
    for (const auto& run : report.runs)
        for (const std::string& bought : run.heroesBought) {
            int id = 0, battle = 0;
            double party = 0;
            ASSERT_EQ(std::sscanf(bought.c_str(), "hero %d after battle %d (party level %lf)", &id,
                                  &battle, &party),
                      3)
                << bought;
            for (const RUK_Hero& hero : c.charList)
                if (hero.id == id) {
                    EXPECT_NEAR(hero.level, party, 1.5) << bought;
                }
        }
    const std::vector<int> recommended = tools::recommendedLevels(report);
    for (size_t l = 0; l < c.levelsData.size(); ++l)
        EXPECT_NEAR(c.levelsData[l].recommendedLevel, recommended[l], 1) << "level " << l;
}

#ifdef TRIAD_BIN
TEST(Campaign, TwoShardsMergedEqualOneRun) {
    testing_support::TempDir dir;
    const std::string base = "simulate --campaign --seeds 3 --max-battles 3 --json";
    auto write = [&](const std::string& name, const std::string& args) {
        testing_support::ScriptRun r = testing_support::runGame(base + " " + args);
        EXPECT_EQ(r.rc, 0) << args << "\n" << r.out;
        std::ofstream(dir.path() + "/" + name) << r.out;
        return r.out;
    };
    const std::string one = write("one.json", "--jobs 3");
    write("a.json", "--shard 1/2");
    write("b.json", "--shard 2/2 --jobs 2");
    const std::string png = dir.path() + "/curve.png";
    testing_support::ScriptRun merged =
        testing_support::runGame("simulate --json --merge '" + dir.path() + "/b.json' '" +
                                 dir.path() + "/a.json' --plot '" + png + "'");
    ASSERT_EQ(merged.rc, 0) << merged.out;
    const auto j = nlohmann::json::parse(one), m = nlohmann::json::parse(merged.out);
    EXPECT_EQ(m, j);
    EXPECT_EQ(j["runs"].size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(dir.path() + "/a.json"))["runs"].size(), 2u);
    for (const char* key : {"battles", "minutes"})
        for (const char* f : {"median", "low", "high"})
            EXPECT_TRUE(j[key].contains(f)) << key << " " << f;
    EXPECT_EQ(j["finished"], 0.0);
    EXPECT_EQ(j["levels"][0]["level"], 0);
    EXPECT_EQ(j["levels"][0]["battlesToFirstWin"]["median"], 1);
    EXPECT_EQ(j["levels"][1]["battlesBeyondLevelBefore"]["median"], 1);
    const double health = j["levels"][0]["healthLeftAtFirstWin"]["median"].get<double>();
    EXPECT_GT(health, 0);
    EXPECT_LE(health, 1);
    EXPECT_TRUE(j["levels"][5]["minutesToFirstWin"]["median"].is_null()) << "never won";

    std::ifstream picture(png, std::ios::binary);
    std::string head(8, '\0');
    picture.read(head.data(), 8);
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");

    testing_support::ScriptRun twice = testing_support::runGame(
        "simulate --merge '" + dir.path() + "/a.json' '" + dir.path() + "/one.json'");
    EXPECT_EQ(twice.rc, 2);
}
#endif
