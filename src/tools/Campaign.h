#pragma once
// The campaign simulator behind `triad simulate --campaign`: whole progressions from a new game
// to the last level, each in one world whose game master keeps the progress from battle to
// battle. Between battles the MenuPlayer spends, shops and equips by its policies; each battle
// is played by the AutoPlayer and paid through the victory window's own exit.
//
// The player's plan: always the highest open level; after a loss there, by the replay policy,
// either that level again ("retry") or first the level before it once ("earlier").
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/catalogue/Catalogue.h"
#include "tools/MenuPlayer.h"

namespace tools {

enum class ReplayPolicy { Retry, Earlier };
const char* replayPolicyName(ReplayPolicy p);
bool parseReplayPolicy(const std::string& name, ReplayPolicy& out);

struct CampaignOptions {
    int seeds = 8;  // campaigns played (each has its own seed drawn from `seed`)
    uint64_t seed = 1;
    int jobs = 1;
    SkillPolicy skills = SkillPolicy::ArmourIntellect;
    ShopPolicy shop = ShopPolicy::Heroes;
    bool videos = false;  // the player watches the victory's rewarded video
    ReplayPolicy replay = ReplayPolicy::Earlier;
    // Minutes of play: the battle's game time, plus this much per battle for the menu, the
    // level window, the loading and the outcome's window, plus a watched video's length.
    double menuSeconds = 30;
    double videoSeconds = 30;
    int maxBattles = 400;       // a campaign that has not won the last level by then is unfinished
    int shard = 1, shards = 1;  // this process plays the campaigns i with i % shards == shard - 1
    // Called in the parent process as battles and campaigns end.
    std::function<void(int campaignsDone, int campaigns, int battles)> progress;
};

// One campaign's level: battles and minutes from the new game to its first win (the winning
// battle counted), the losses at it before then, the coins held and the party's mean level
// when it fell, and the share of the party's health left at the end of that win (how close it
// was). battles is 0 for a level never won.
struct CampaignLevel {
    int battles = 0;
    double minutes = 0;
    int losses = 0;
    int coins = 0;
    double partyLevel = 0;
    double healthLeft = 0;
    bool operator==(const CampaignLevel&) const = default;
};

struct CampaignRun {
    int index = 0;
    std::vector<CampaignLevel> levels;
    int battles = 0;
    double minutes = 0;
    bool finished = false;
    int coinsEarned = 0, spentOnHeroes = 0, spentOnItems = 0;
    std::vector<std::string> heroesBought;  // "hero 4 after battle 12 (party level 3.0)"
    std::vector<std::string> stalled;       // battles that ended undecided, named
    bool operator==(const CampaignRun&) const = default;
};

struct CampaignReport {
    CampaignOptions options;
    std::vector<CampaignRun> runs;  // by index
};

// The seed of campaign `run`.
uint64_t campaignSeed(uint64_t seed, int run);

// Plays one campaign. Throws std::runtime_error when the catalogue cannot start a battle.
CampaignRun playCampaign(const Catalogue& catalogue, const CampaignOptions& options, int run);

// Plays this shard's campaigns, in worker processes when jobs > 1. Throws std::runtime_error
// on bad options or a worker that failed.
CampaignReport runCampaigns(const Catalogue& catalogue, const CampaignOptions& options);

// The median and the 10th and 90th percentiles (nearest rank); a value that never came (a level
// never won) counts as endless, and a figure that falls on one is null in JSON.
struct Spread {
    double median = 0, low = 0, high = 0;
};
Spread spreadOf(std::vector<double> values);

nlohmann::ordered_json campaignJson(const CampaignReport& report);
// Reads back what campaignJson wrote (its options and runs). Throws std::runtime_error naming
// what is missing or wrong.
CampaignReport campaignFromJson(const nlohmann::json& j);
// The shards of one sweep as one report: the same options, no campaign twice. Throws
// std::runtime_error naming the shard that does not fit.
CampaignReport mergeCampaigns(const std::vector<CampaignReport>& shards);

std::string campaignText(const CampaignReport& report, const Catalogue& catalogue);

// The curve as a picture: battles and minutes to each level's first win, median and spread.
// Throws std::runtime_error when the file cannot be written.
void plotCampaign(const CampaignReport& report, const std::string& path);

}  // namespace tools
