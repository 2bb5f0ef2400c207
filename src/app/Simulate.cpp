// `triad simulate`: the balance figures of the catalogue's levels, from seeded battles played
// by the auto-player.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include <fmt/format.h>

#include "ToolCommands.h"
#include "state/catalogue/Catalogue.h"
#include "tools/Campaign.h"
#include "tools/Simulate.h"

namespace {

// "1,2,3" -> {1, 2, 3}; "" when it is not three whole numbers.
bool parseIds(const std::string& text, std::vector<int>& out) {
    std::stringstream ss(text);
    std::string item;
    // The vector is appended to, so the caller must pass it empty; after a refusal it may hold the
    // ids read so far.
    while (std::getline(ss, item, ',')) {
        char* end = nullptr;
        long v = std::strtol(item.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "2x" leaves end on the x. An empty
        // item, as in "1,,3", leaves end on the terminator and needs its own test. The upper bound
        // also makes the narrowing to int lossless.
        if (item.empty() || *end != '\0' || v < 1 || v > 99) return false;
        out.push_back(int(v));
    }
    return out.size() == 3;
}

// A bar on standard error that redraws in place; only when standard error is a terminal.
class ProgressBar {
public:
    void operator()(int done, int total, const std::string& what) {
        // Integer division rounds down: 50 of 200 fills 7 of the 30 cells and shows as 25 percent.
        // A total of 0 counts as complete, which avoids dividing by it.
        int width = 30, filled = total ? done * width / total : width;
        int percent = total ? done * 100 / total : 100;
        // Redraws only when the whole percentage changes, so thousands of calls cost about a
        // hundred writes; the last call is drawn even if its percentage was already shown.
        if (percent == m_shown && done != total) return;
        m_shown = percent;
        // The carriage return goes back to the start of the line and the closing escape erases to
        // its end, so a shorter text leaves no tail of the longer one before it.
        std::fprintf(stderr, "\rsimulate [%s%s] %d/%d %s\033[K",
                     std::string(size_t(filled), '#').c_str(),
                     std::string(size_t(width - filled), '.').c_str(), done, total, what.c_str());
        std::fflush(stderr);
    }
    void clear() {
        // A negative m_shown means no bar is on the line, so a bar that was never fed prints
        // nothing, and the destructor's call after an earlier clear does nothing either.
        if (m_shown >= 0) std::fprintf(stderr, "\r\033[K");
        m_shown = -1;
    }
    ~ProgressBar() { clear(); }

private:
    // Starts at -1 rather than 0 so that a first call at 0 percent differs from it and is drawn.
    int m_shown = -1;
};

// "K/N" with 1 <= K <= N.
bool parseShard(const std::string& text, int& k, int& n) {
    // The last %c matches only if text follows the second number: "2/4" converts three fields and
    // passes, "2/4x" converts four and "2/" two, and both are refused. k and n may already be
    // overwritten when this returns false.
    char slash = 0, rest = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &k, &slash, &n, &rest) == 3 && slash == '/' &&
           n >= 1 && k >= 1 && k <= n;
}

// What both kinds of run take alike: the player's policies, the seed and the workers. False,
// with the message printed, when a policy names none.
template <class Options>
bool chooseCommon(Options& o, const std::string& skills, const std::string& shop, uint64_t seed,
                  int jobs) {
    if (!tools::parseSkillPolicy(skills, o.skills)) {
        std::cerr << "simulate: --skills wants armour-intellect, even, critical, hit, random or "
                     "none, not \""
                  << skills << "\"\n";
        return false;
    }
    if (!tools::parseShopPolicy(shop, o.shop)) {
        std::cerr << "simulate: --shop wants nothing, potions, artifacts or heroes, not \"" << shop
                  << "\"\n";
        return false;
    }
    // The seed and the workers need no test here: any uint64_t will do as a seed, and the option's
    // range check has already held jobs to 1 to 256.
    o.seed = seed;
    o.jobs = jobs;
    return true;
}

// Runs `simulate`, handing it the bar to feed when standard error is a terminal (else null).
// False, with the refusal printed, when it throws.
template <class Simulate>
bool withProgress(Simulate simulate) {
    // Declared outside the try so that the handler can still clear it. The callers' progress
    // callbacks keep its address, so they must not be called after this function returns.
    ProgressBar bar;
    try {
        simulate(::isatty(STDERR_FILENO) ? &bar : nullptr);
    } catch (const std::runtime_error& e) {
        // The bar ends without a newline, so it is erased first or the message would start on its
        // line.
        bar.clear();
        std::string what = e.what();
        // rfind with position 0 tests only the start of the text, so a message that already
        // carries the prefix does not get it twice.
        std::cerr << (what.rfind("simulate:", 0) == 0 ? "" : "simulate: ") << what << "\n";
        return false;
    }
    return true;
}

}  // namespace

SimulateCommand::SimulateCommand(CLI::App& app) {
    m_sub = app.add_subcommand("simulate",
                               "Play seeded battles with the auto-player and print "
                               "each level's figures");
    // Kept as text because it may be "all", and because the highest index is known only once run
    // has loaded the catalogue.
    m_sub->add_option("--level", m_level, "A level index, or all (default)");
    m_sub->add_option("--party", m_party, "The three heroes, A,B,C (default 1,2,3)");
    m_sub->add_option("--runs", m_runs, "Battles per level (default 100)")
        ->check(CLI::Range(1, 1000000));
    m_sub->add_option("--seed", m_seed, "Seed of the first battle's draws (default 1)");
    m_sub->add_option("--jobs", m_jobs, "Worker processes (default 1); the figures are the same")
        ->check(CLI::Range(1, 256));
    // The field's default of 0 lies outside the accepted range, so in run a 0 can only mean that
    // the option was not given.
    m_sub
        ->add_option("--hero-level", m_heroLevel,
                     "Put the party's heroes at this level (default: a new game's)")
        ->check(CLI::Range(1, 1000));
    m_sub->add_option("--skills", m_skills,
                      "How the player spends skill points: armour-intellect (default), even, "
                      "critical, hit, random or none");
    m_sub->add_option("--shop", m_shop,
                      "What the player buys: nothing, potions, artifacts or heroes (default; "
                      "each buys what the one before it does, too)");
    m_sub->add_flag("--json", m_json, "Print the figures as one JSON object");
    m_sub->add_flag("--campaign", m_campaign,
                    "Play whole campaigns from a new game to the last level instead");
    m_sub->add_option("--seeds", m_seeds, "Campaigns to play (default 8)")
        ->check(CLI::Range(1, 1000000));
    m_sub->add_flag("--videos", m_videos,
                    "The player watches the victory's rewarded video (doubled rewards)");
    m_sub->add_option("--replay", m_replay,
                      "After a loss: retry (the same level again) or earlier (default: the "
                      "level before it once first)");
    m_sub
        ->add_option("--menu-seconds", m_menuSeconds,
                     "Seconds of menus counted per battle in the minutes (default 30)")
        ->check(CLI::Range(0.0, 3600.0));
    m_sub
        ->add_option("--max-battles", m_maxBattles,
                     "Battles after which a campaign counts as unfinished (default 400)")
        ->check(CLI::Range(1, 100000));
    m_sub->add_option("--shard", m_shard,
                      "Play only shard K of N of the campaigns, K/N (default 1/1)");
    // Takes one or more files. A list that is not empty is what later selects merging, with or
    // without --campaign.
    m_sub
        ->add_option("--merge", m_merge,
                     "Merge these --campaign --json results of shards and report them")
        ->expected(1, -1);
    m_sub->add_option("--plot", m_plot, "Draw the campaign's curve into this PNG file");
    // Lets the program's own options, such as --content, follow the subcommand's name.
    m_sub->fallthrough();
}

// Returns 1 when the catalogue does not load, 2 for a refused option or a failed run, and 0 once
// the figures are printed.
int SimulateCommand::run(const ToolContext& ctx) {
    Catalogue catalogue;
    try {
        catalogue =
            loadCatalogue(ctx.contentDir.empty() ? findContentDir(ctx.argv0) : ctx.contentDir);
    } catch (const ContentError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    // Decided before the options of single battles are read, so a campaign run does not look at
    // --level or --party.
    if (m_campaign || !m_merge.empty()) return runCampaign(catalogue);
    if (!m_plot.empty()) {
        std::cerr << "simulate: --plot draws a campaign's curve: give --campaign too\n";
        return 2;
    }
    tools::SimOptions o;
    if (!chooseCommon(o, m_skills, m_shop, m_seed, m_jobs)) return 2;
    if (m_level == "all") {
        for (size_t i = 0; i < catalogue.levelsData.size(); ++i) o.levels.push_back(int(i));
    } else {
        char* end = nullptr;
        long v = std::strtol(m_level.c_str(), &end, 10);
        // The negative test comes before the cast to size_t, which would turn -1 into a huge
        // index. A number too large for long comes back as the largest long and fails the size
        // test.
        if (m_level.empty() || *end != '\0' || v < 0 || size_t(v) >= catalogue.levelsData.size()) {
            std::cerr << fmt::format(
                "simulate: --level wants a level index from 0 to {} or all, not \"{}\"\n",
                int(catalogue.levelsData.size()) - 1, m_level);
            return 2;
        }
        o.levels.push_back(int(v));
    }
    // parseIds appends and then wants exactly three entries, so anything already in the list would
    // make a good --party fail.
    o.party.clear();
    if (!parseIds(m_party, o.party)) {
        std::cerr << "simulate: --party wants three hero ids such as 1,2,3, not \"" << m_party
                  << "\"\n";
        return 2;
    }
    o.runs = m_runs;
    o.heroLevel = m_heroLevel;
    tools::SimReport report;
    if (!withProgress([&](ProgressBar* bar) {
            // Without a terminal there is no bar and o.progress is left as it was. The report is
            // captured by reference because withProgress hands back only success or failure.
            if (bar) o.progress = [bar](int done, int total) { (*bar)(done, total, "battles"); };
            report = tools::simulate(catalogue, o);
        }))
        return 2;
    if (m_json)
        std::cout << tools::reportJson(report).dump() << "\n";
    else
        std::cout << tools::reportText(report);
    return 0;
}

// Gets one report in either of two ways, by merging saved shards or by playing campaigns, and then
// plots and prints it the same way. Shards 1/2 and 2/2, each saved with --json, can thus be
// reported together through --merge. When merging, the options that shape play, such as --seeds
// and --skills, are not read.
int SimulateCommand::runCampaign(const Catalogue& catalogue) {
    tools::CampaignReport report;
    if (!m_merge.empty()) {
        std::vector<tools::CampaignReport> shards;
        for (const std::string& path : m_merge) {
            std::ifstream in(path);
            // Tested apart from parsing so that a file that cannot be opened is told as such and
            // not as bad JSON.
            if (!in) {
                std::cerr << "simulate: --merge: cannot read " << path << "\n";
                return 2;
            }
            try {
                shards.push_back(tools::campaignFromJson(nlohmann::json::parse(in)));
            } catch (const std::exception& e) {
                std::cerr << "simulate: --merge: " << path << ": " << e.what() << "\n";
                return 2;
            }
        }
        try {
            report = tools::mergeCampaigns(shards);
        } catch (const std::runtime_error& e) {
            std::cerr << "simulate: " << e.what() << "\n";
            return 2;
        }
    } else {
        tools::CampaignOptions o;
        if (!chooseCommon(o, m_skills, m_shop, m_seed, m_jobs)) return 2;
        if (!tools::parseReplayPolicy(m_replay, o.replay)) {
            std::cerr << "simulate: --replay wants retry or earlier, not \"" << m_replay << "\"\n";
            return 2;
        }
        // Writes straight into the options, which are used only if the text is accepted.
        if (!parseShard(m_shard, o.shard, o.shards)) {
            std::cerr << "simulate: --shard wants K/N with 1 <= K <= N, not \"" << m_shard
                      << "\"\n";
            return 2;
        }
        o.seeds = m_seeds;
        o.videos = m_videos;
        o.menuSeconds = m_menuSeconds;
        o.maxBattles = m_maxBattles;
        if (!withProgress([&](ProgressBar* bar) {
                if (bar)
                    o.progress = [bar](int done, int total, int battles) {
                        (*bar)(done, total, fmt::format("campaigns, {} battles", battles));
                    };
                report = tools::runCampaigns(catalogue, o);
            }))
            return 2;
    }
    // Drawn before anything is printed, so a plot that fails returns 2 with no figures on standard
    // output.
    if (!m_plot.empty()) {
        try {
            tools::plotCampaign(report, m_plot);
        } catch (const std::runtime_error& e) {
            std::cerr << "simulate: --plot: " << e.what() << "\n";
            return 2;
        }
    }
    if (m_json)
        std::cout << tools::campaignJson(report).dump() << "\n";
    else
        std::cout << tools::campaignText(report, catalogue);
    return 0;
}
