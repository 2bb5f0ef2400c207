/*
 * Plays whole campaigns with simulated battles and turns them into figures. A campaign alternates
 * a menu visit with a battle until the last level is won or the battle limit is reached, and
 * leaves one record for each level. A batch runs the campaigns of one shard, in place or through
 * workers that hand their results back as JSON; shards saved as JSON can be read again and merged.
 * The tables are computed from the raw runs whenever they are written, so the runs are the data to
 * preserve. Throughout, a level record whose battle number is 0 means the level was not won.
 */
#include "tools/Campaign.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

#include "state/RUK_GameMaster.h"
#include "tools/Simulate.h"
#include "tools/Workers.h"

namespace tools {

const char* replayPolicyName(ReplayPolicy p) {
    return p == ReplayPolicy::Retry ? "retry" : "earlier";
}

// Returns false for an unknown name and leaves `out` as it was. The names must stay those of
// replayPolicyName, since campaignFromJson reads back what campaignJson wrote with it.
bool parseReplayPolicy(const std::string& name, ReplayPolicy& out) {
    if (name == "retry")
        out = ReplayPolicy::Retry;
    else if (name == "earlier")
        out = ReplayPolicy::Earlier;
    else
        return false;
    return true;
}

uint64_t campaignSeed(uint64_t seed, int run) {
    // Apart from every single-level battle's seed: those take level indexes from 0.
    return battleSeed(seed, -1, run);
}

namespace {

// Mean level of the party: levels 3, 4 and 4 give about 3.67. An id without a saved position adds
// nothing to the sum but still counts in the divisor, and an empty party gives 0.
double partyLevel(const RUK_GameMaster& gm, const std::vector<int>& party) {
    double sum = 0;
    for (int id : party)
        if (int k = gm.getPositionCharSavedListByID(id); k >= 0)
            sum += gm.charData[size_t(k)].level;
    return party.empty() ? 0 : sum / double(party.size());
}

// The level the plan plays next: the first open one not won yet (a new game opens more than
// one), else the highest open one.
int nextLevel(const RUK_GameMaster& gm, const std::vector<bool>& won) {
    int open = 0;
    for (size_t i = 0; i < gm.isDisponible.size() && i < gm.levelsData.size(); ++i) {
        if (!gm.isDisponible[i]) continue;
        if (!won[i]) return int(i);
        open = int(i);
    }
    return open;
}

}  // namespace

// The result follows from the options and the run's index: the battles' world and the menu's
// random choices are both seeded from campaignSeed, and no state is kept between calls. That is
// what lets a run be played in any worker or shard.
CampaignRun playCampaign(const Catalogue& catalogue, const CampaignOptions& o, int run) {
    const uint64_t seed = campaignSeed(o.seed, run);
    SimWorld sim(catalogue, seed);
    RUK_GameMaster& gm = sim.gameMaster();
    std::mt19937_64 random(seed);
    CampaignRun out;
    out.index = run;
    // One record per catalogue level, at its own index, so a level that is never won still
    // appears, with battles at 0.
    out.levels.resize(catalogue.levelsData.size());
    const int last = int(catalogue.levelsData.size()) - 1;
    std::vector<bool> won(catalogue.levelsData.size(), false);
    // After a loss at the level ahead the player goes back to won levels until the party
    // gains a level (or stands at the cap), one level further back for each replay lost.
    int back = 0;
    double levelAtLoss = 0;
    while (!out.finished && out.battles < o.maxBattles) {
        const int target = nextLevel(gm, won);
        int level = target;
        // With target 5 and `back` at 2, level 3 is played; the floor is level 0. Under Retry the
        // level is the target itself and `back` has no effect, although it is still updated below.
        if (o.replay == ReplayPolicy::Earlier) level = std::max(0, target - back);

        // The visit comes before the party is chosen, so that the choice sees the heroes and
        // levels as the visit left them.
        MenuVisit visit = visitMenu(gm, o.skills, o.shop, random);
        out.spentOnHeroes += visit.spentOnHeroes;
        out.spentOnItems += visit.spentOnItems;
        const std::vector<int> party = chooseParty(gm);
        const double level0 = partyLevel(gm, party);
        // The battle count has not been raised yet, so a hero bought on the very first visit is
        // listed as "after battle 0".
        for (int id : visit.heroesBought)
            out.heroesBought.push_back(fmt::format("hero {} after battle {} (party level {:.1f})",
                                                   id, out.battles, level0));
        const BattleOutcome b = sim.play(level, party);
        ++out.battles;
        // Battle and menu times are in seconds: a battle of 90 with 30 of menus adds 2 minutes.
        // The menu time is charged for each battle, won or lost.
        out.minutes += (b.time + o.menuSeconds) / 60;
        if (!b.finished)
            out.stalled.push_back(fmt::format("battle {}: level {} undecided after {} turns",
                                              out.battles, level, b.turns));
        if (b.victory) {
            // Read right before collect, so coinsEarned grows only by what collect changes and the
            // shopping done in the menu does not lower it.
            const int32_t before = gm.coins;
            // Added before the level's record is filled in, so the minutes to a first win include
            // the video watched after it.
            if (o.videos) out.minutes += o.videoSeconds / 60;
            sim.collect(o.videos);
            out.coinsEarned += gm.coins - before;
            // Only the first win fills the record. A replay of a level already won leaves its
            // figures alone, apart from the time and coins of the campaign as a whole.
            if (!won[size_t(level)]) {
                won[size_t(level)] = true;
                CampaignLevel& l = out.levels[size_t(level)];
                l.battles = out.battles;
                l.minutes = out.minutes;
                l.coins = gm.coins;
                l.partyLevel = level0;
                l.healthLeft = b.healthLeft;
            }
            out.finished = won[size_t(last)];
            const double now = partyLevel(gm, party);
            // Suppose the target was lost with the party at 3.0. A won replay that leaves the mean
            // at 3.0 keeps `back`, so the same earlier level comes again; one that lifts it to
            // 3.33 clears `back` and the target is tried next. The cap counts as enough because a
            // party there can gain no more, and waiting for a gain would never end.
            if (level == target || now > levelAtLoss || now >= double(gm.maxLevel)) back = 0;
        } else if (level == target) {
            // Losses are counted only at the target. One in a replay of an earlier level goes to
            // the branch below and shows up just in the battle count and the time.
            ++out.levels[size_t(target)].losses;
            back = 1;
            // The mean from before the lost battle, so experience that the loss itself may have
            // given already counts towards the gain.
            levelAtLoss = level0;
        } else {
            // Bounded by the target, which leads to level 0; more steps would only have to be
            // undone by the floor above.
            back = std::min(target, back + 1);
        }
    }
    return out;
}

namespace {

// Serves both the report and the way back from a worker, so it has to carry the complete run. A
// new field of CampaignRun or CampaignLevel belongs here and in runFromJson, or it is lost when
// more than one job is used.
nlohmann::ordered_json runJson(const CampaignRun& r) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const CampaignLevel& l : r.levels)
        levels.push_back({{"battles", l.battles},
                          {"minutes", l.minutes},
                          {"losses", l.losses},
                          {"coins", l.coins},
                          {"partyLevel", l.partyLevel},
                          {"healthLeft", l.healthLeft}});
    return {{"index", r.index},
            {"battles", r.battles},
            {"minutes", r.minutes},
            {"finished", r.finished},
            {"coinsEarned", r.coinsEarned},
            {"spentOnHeroes", r.spentOnHeroes},
            {"spentOnItems", r.spentOnItems},
            {"heroesBought", r.heroesBought},
            {"stalled", r.stalled},
            {"levels", levels}};
}

// Reads by at(), so a missing key or a wrong type throws a json exception, which campaignFromJson
// turns into a message. The position in "levels" is the level's index, so the order of that array
// must be kept.
CampaignRun runFromJson(const nlohmann::json& j) {
    CampaignRun r;
    r.index = j.at("index").get<int>();
    r.battles = j.at("battles").get<int>();
    r.minutes = j.at("minutes").get<double>();
    r.finished = j.at("finished").get<bool>();
    r.coinsEarned = j.at("coinsEarned").get<int>();
    r.spentOnHeroes = j.at("spentOnHeroes").get<int>();
    r.spentOnItems = j.at("spentOnItems").get<int>();
    r.heroesBought = j.at("heroesBought").get<std::vector<std::string>>();
    r.stalled = j.at("stalled").get<std::vector<std::string>>();
    for (const auto& l : j.at("levels")) {
        CampaignLevel c;
        c.battles = l.at("battles").get<int>();
        c.minutes = l.at("minutes").get<double>();
        c.losses = l.at("losses").get<int>();
        c.coins = l.at("coins").get<int>();
        c.partyLevel = l.at("partyLevel").get<double>();
        c.healthLeft = l.at("healthLeft").get<double>();
        r.levels.push_back(c);
    }
    return r;
}

}  // namespace

CampaignReport runCampaigns(const Catalogue& catalogue, const CampaignOptions& o) {
    if (o.seeds < 1) throw std::runtime_error("simulate: --seeds must be at least 1");
    if (o.jobs < 1) throw std::runtime_error("simulate: --jobs must be at least 1");
    if (o.shards < 1 || o.shard < 1 || o.shard > o.shards)
        throw std::runtime_error(fmt::format(
            "simulate: --shard {}/{} names no shard: K/N wants 1 <= K <= N", o.shard, o.shards));
    std::vector<int> runs;
    // Runs are dealt out in turn: with 10 seeds, shard 2/3 plays 1, 4 and 7. Shards therefore
    // never overlap, and together they cover the whole set. A shard beyond the number of seeds
    // gets no runs and returns an empty report.
    for (int i = 0; i < o.seeds; ++i)
        if (i % o.shards == o.shard - 1) runs.push_back(i);
    CampaignReport report;
    report.options = o;
    // The report outlives this call, while the callback may refer to things of the caller's.
    // Progress below goes through `o`, which still has it.
    report.options.progress = nullptr;
    report.runs.resize(runs.size());
    if (o.jobs == 1 || runs.size() < 2) {
        int battles = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            report.runs[i] = playCampaign(catalogue, o, runs[i]);
            battles += report.runs[i].battles;
            if (o.progress) o.progress(int(i) + 1, int(runs.size()), battles);
        }
    } else {
        // The first callback plays a run and returns it as text, the second stores it. `done` and
        // `battles` live in the second one and count arrivals, so progress rises by one each time
        // whatever order the runs come in, while slot `i` keeps the report in the order of `runs`.
        runInWorkers(
            o.jobs, runs.size(),
            [&](size_t i) { return runJson(playCampaign(catalogue, o, runs[i])).dump(); },
            [&, done = 0, battles = 0](size_t i, const std::string& text) mutable {
                CampaignRun run = runFromJson(nlohmann::json::parse(text));
                if (run.index != runs[i])
                    throw std::runtime_error("a campaign came back as another");
                battles += run.battles;
                report.runs[i] = std::move(run);
                if (o.progress) o.progress(++done, int(runs.size()), battles);
            },
            "campaigns");
    }
    return report;
}

// Takes a copy because it sorts. The low and high figures are entries of the list itself, by
// nearest rank: of 10 values they are the 1st and the 9th, of 4 the 1st and the 4th. The median of
// an even count is the mean of the middle two, so it is infinite as soon as the upper one is. An
// empty list gives the default Spread.
Spread spreadOf(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    auto rank = [&](double p) { return v[size_t(std::max(0.0, std::ceil(p * double(n)) - 1))]; };
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.low = rank(0.1);
    s.high = rank(0.9);
    return s;
}

namespace {

// Stands for "not reached" in the lists handed to spreadOf. It sorts behind any real count, so
// runs that failed push the median and the high figure up instead of dropping out: with 2 of 10
// runs unfinished, the 9th value and so the high figure is endless.
constexpr double kEndless = std::numeric_limits<double>::infinity();

// JSON has no infinity, so a figure that was not reached is written as null.
nlohmann::ordered_json figure(double v) {
    if (!std::isfinite(v)) return nullptr;
    return v;
}

nlohmann::ordered_json spreadJson(const Spread& s) {
    return {{"median", figure(s.median)}, {"low", figure(s.low)}, {"high", figure(s.high)}};
}

struct LevelSpread {
    // beyond: battles from the first win of the level before to this one's (the level itself
    // for level 0).
    Spread battles, minutes, losses, partyLevel, coins, healthLeft, beyond;
    int won = 0;
};

// Turns the runs' lists round, from levels within a run to runs within a level. Battles, minutes
// and beyond take an endless entry for a run without the win, but party level, coins and health
// come from the winners alone, as the others have no value to give.
std::vector<LevelSpread> levelSpreads(const CampaignReport& r) {
    size_t levels = 0;
    for (const auto& run : r.runs) levels = std::max(levels, run.levels.size());
    std::vector<LevelSpread> out(levels);
    for (size_t l = 0; l < levels; ++l) {
        std::vector<double> battles, minutes, losses, party, coins, health, beyond;
        for (const auto& run : r.runs) {
            auto won = [&](size_t k) { return k < run.levels.size() && run.levels[k].battles > 0; };
            // Null when this run has fewer levels than the longest one. won(l) being true implies
            // it is not null, which is why the lines below use it without a further test.
            const CampaignLevel* c = l < run.levels.size() ? &run.levels[l] : nullptr;
            out[l].won += won(l);
            battles.push_back(won(l) ? c->battles : kEndless);
            minutes.push_back(won(l) ? c->minutes : kEndless);
            losses.push_back(c ? c->losses : 0);
            // The value -1 marks a level before that was not won, which makes the distance
            // endless. With level 1 first won in battle 4 and level 2 in battle 7, level 2 gets 3.
            const int before = l == 0 ? 0 : won(l - 1) ? run.levels[l - 1].battles : -1;
            beyond.push_back(won(l) && before >= 0 ? c->battles - before : kEndless);
            if (won(l)) {
                party.push_back(c->partyLevel);
                coins.push_back(c->coins);
                health.push_back(c->healthLeft);
            }
        }
        out[l].battles = spreadOf(battles);
        out[l].minutes = spreadOf(minutes);
        out[l].losses = spreadOf(losses);
        out[l].partyLevel = spreadOf(party);
        out[l].coins = spreadOf(coins);
        out[l].healthLeft = spreadOf(health);
        out[l].beyond = spreadOf(beyond);
    }
    return out;
}

}  // namespace

// Only the options and "runs" are read back by campaignFromJson. The spreads and shares are for
// readers of the file and are computed afresh after a merge.
nlohmann::ordered_json campaignJson(const CampaignReport& r) {
    const CampaignOptions& o = r.options;
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    const std::vector<LevelSpread> spreads = levelSpreads(r);
    for (size_t l = 0; l < spreads.size(); ++l) {
        const LevelSpread& s = spreads[l];
        levels.push_back({{"level", int(l)},
                          {"battlesToFirstWin", spreadJson(s.battles)},
                          {"minutesToFirstWin", spreadJson(s.minutes)},
                          {"battlesBeyondLevelBefore", spreadJson(s.beyond)},
                          {"losses", spreadJson(s.losses)},
                          {"partyLevel", spreadJson(s.partyLevel)},
                          {"coins", spreadJson(s.coins)},
                          {"healthLeftAtFirstWin", spreadJson(s.healthLeft)},
                          {"won", r.runs.empty() ? 0.0 : double(s.won) / double(r.runs.size())}});
    }
    std::vector<double> battles, minutes;
    int finished = 0, stalled = 0;
    nlohmann::ordered_json runs = nlohmann::ordered_json::array();
    for (const auto& run : r.runs) {
        // An unfinished campaign counts as endless, not as the battles it used up. From 40, 55 and
        // one unfinished, the median is 55 and the high figure null.
        battles.push_back(run.finished ? run.battles : kEndless);
        minutes.push_back(run.finished ? run.minutes : kEndless);
        finished += run.finished;
        stalled += int(run.stalled.size());
        runs.push_back(runJson(run));
    }
    return {{"seeds", o.seeds},
            {"seed", o.seed},
            {"shard", fmt::format("{}/{}", o.shard, o.shards)},
            {"skills", skillPolicyName(o.skills)},
            {"shop", shopPolicyName(o.shop)},
            {"videos", o.videos},
            {"replay", replayPolicyName(o.replay)},
            {"menuSeconds", o.menuSeconds},
            {"videoSeconds", o.videoSeconds},
            {"maxBattles", o.maxBattles},
            {"battles", spreadJson(spreadOf(battles))},
            {"minutes", spreadJson(spreadOf(minutes))},
            {"finished", r.runs.empty() ? 0.0 : double(finished) / double(r.runs.size())},
            {"stalled", stalled},
            {"levels", levels},
            {"runs", runs}};
}

// Failures reach the caller as std::runtime_error: those thrown here pass the catch untouched,
// since it takes only the JSON library's own exceptions. The number of jobs is not part of the
// text and keeps its default.
CampaignReport campaignFromJson(const nlohmann::json& j) {
    try {
        CampaignReport r;
        CampaignOptions& o = r.options;
        o.seeds = j.at("seeds").get<int>();
        o.seed = j.at("seed").get<uint64_t>();
        const std::string shard = j.at("shard").get<std::string>();
        if (std::sscanf(shard.c_str(), "%d/%d", &o.shard, &o.shards) != 2)
            throw std::runtime_error("shard \"" + shard + "\" is not K/N");
        if (!parseSkillPolicy(j.at("skills").get<std::string>(), o.skills))
            throw std::runtime_error("skills names no policy");
        if (!parseShopPolicy(j.at("shop").get<std::string>(), o.shop))
            throw std::runtime_error("shop names no policy");
        if (!parseReplayPolicy(j.at("replay").get<std::string>(), o.replay))
            throw std::runtime_error("replay names no policy");
        o.videos = j.at("videos").get<bool>();
        o.menuSeconds = j.at("menuSeconds").get<double>();
        o.videoSeconds = j.at("videoSeconds").get<double>();
        o.maxBattles = j.at("maxBattles").get<int>();
        for (const auto& run : j.at("runs")) r.runs.push_back(runFromJson(run));
        return r;
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(fmt::format("not a campaign's results: {}", e.what()));
    }
}

CampaignReport mergeCampaigns(const std::vector<CampaignReport>& shards) {
    if (shards.empty()) throw std::runtime_error("merge: no results to merge");
    CampaignReport out;
    out.options = shards[0].options;
    // The merged report describes the set as a whole, so it is written as shard 1/1 and not under
    // the first input's share.
    out.options.shard = out.options.shards = 1;
    // Shard, jobs and progress are left out, as they say how the runs were shared out and not what
    // was played. The exact comparison of doubles works for saved results because the JSON library
    // writes them so that they read back unchanged.
    auto same = [](const CampaignOptions& a, const CampaignOptions& b) {
        return a.seeds == b.seeds && a.seed == b.seed && a.skills == b.skills && a.shop == b.shop &&
               a.videos == b.videos && a.replay == b.replay && a.menuSeconds == b.menuSeconds &&
               a.videoSeconds == b.videoSeconds && a.maxBattles == b.maxBattles;
    };
    // Keyed by campaign index, which both exposes a campaign given twice and restores the order:
    // 0, 2, 4 from one shard and 1, 3 from another come out as 0 to 4, whatever the order of the
    // inputs.
    std::map<int, CampaignRun> runs;
    for (size_t k = 0; k < shards.size(); ++k) {
        if (!same(shards[k].options, out.options))
            throw std::runtime_error(fmt::format(
                "merge: results {} come from other options (seeds, seed, policies or minutes) "
                "than results 1",
                k + 1));
        for (const CampaignRun& run : shards[k].runs)
            if (!runs.emplace(run.index, run).second)
                throw std::runtime_error(
                    fmt::format("merge: campaign {} is in two of the results", run.index));
    }
    for (auto& [index, run] : runs) out.runs.push_back(std::move(run));
    return out;
}

// Builds its table from the same spreads as campaignJson, so the two outputs agree up to rounding.
std::string campaignText(const CampaignReport& r, const Catalogue& catalogue) {
    const CampaignOptions& o = r.options;
    // The format arrives as a parameter, so it needs fmt::runtime: it cannot be checked when
    // compiling. Results are strings so that "never" fits the same columns as a number.
    auto fig = [](double v, const char* format) {
        return std::isfinite(v) ? fmt::format(fmt::runtime(format), v) : std::string("never");
    };
    std::string out = fmt::format(
        "{} campaigns from seed {}{}: skill points {}, shop {}, videos {}, replay {}\n"
        "minutes = battle time + {:.0f} s of menus a battle{}\n\n",
        r.runs.size(), o.seed, o.shards > 1 ? fmt::format(" (shard {}/{})", o.shard, o.shards) : "",
        skillPolicyName(o.skills), shopPolicyName(o.shop), o.videos ? "watched" : "not watched",
        replayPolicyName(o.replay), o.menuSeconds,
        o.videos ? fmt::format(" + {:.0f} s a watched video", o.videoSeconds) : "");
    out += fmt::format("{:>5}  {:<8}  {:>5}  {:<19}  {:<19}  {:<13}  {:>6}  {:>11}  {:>11}\n",
                       "level", "type", "won", "battles to win", "minutes to win", "beyond before",
                       "losses", "party level", "health left");
    const std::vector<LevelSpread> spreads = levelSpreads(r);
    for (size_t l = 0; l < spreads.size(); ++l) {
        const LevelSpread& s = spreads[l];
        const char* type =
            l < catalogue.levelsData.size() ? levelTypeName(catalogue.levelsData[l].type) : "?";
        // A level that no run won shows "-" for party level and health, since their lists are
        // empty and the default Spread would look like a measured value. Losses keep one decimal
        // because the median of an even number of runs can fall between two counts, such as 1.5.
        out += fmt::format(
            "{:>5}  {:<8}  {:>4.0f}%  {:>5} ({:>5}-{:<5})  {:>5} ({:>5}-{:<5})  {:>3} ({:>3}-{:<3})"
            "  {:>6}  {:>11}  {:>11}\n",
            l, type, r.runs.empty() ? 0.0 : 100.0 * s.won / double(r.runs.size()),
            fig(s.battles.median, "{:.0f}"), fig(s.battles.low, "{:.0f}"),
            fig(s.battles.high, "{:.0f}"), fig(s.minutes.median, "{:.0f}"),
            fig(s.minutes.low, "{:.0f}"), fig(s.minutes.high, "{:.0f}"),
            fig(s.beyond.median, "{:.0f}"), fig(s.beyond.low, "{:.0f}"),
            fig(s.beyond.high, "{:.0f}"), fig(s.losses.median, "{:.1f}"),
            s.won ? fig(s.partyLevel.median, "{:.1f}") : "-",
            s.won ? fmt::format("{:.0f}%", 100 * s.healthLeft.median) : "-");
    }
    std::vector<double> battles, minutes;
    int finished = 0;
    std::vector<std::string> stalled;
    for (const auto& run : r.runs) {
        battles.push_back(run.finished ? run.battles : kEndless);
        minutes.push_back(run.finished ? run.minutes : kEndless);
        finished += run.finished;
        for (const auto& s : run.stalled)
            stalled.push_back(fmt::format("campaign {}, {}", run.index, s));
    }
    // Worked out over the whole campaigns, with unfinished ones endless, so "never" as the median
    // means that at least half of them did not finish.
    const Spread b = spreadOf(battles), m = spreadOf(minutes);
    out += fmt::format(
        "\nWhole campaign: {} of {} finished; {} battles ({} to {}), {} minutes ({} to {})\n",
        finished, r.runs.size(), fig(b.median, "{:.0f}"), fig(b.low, "{:.0f}"),
        fig(b.high, "{:.0f}"), fig(m.median, "{:.0f}"), fig(m.low, "{:.0f}"),
        fig(m.high, "{:.0f}"));
    out += fmt::format("{} stalled battle{}\n", stalled.size(), stalled.size() == 1 ? "" : "s");
    for (const auto& s : stalled) out += "  " + s + "\n";
    return out;
}

}  // namespace tools
