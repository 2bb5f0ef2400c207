// `triad simulate`: the balance figures of the catalogue's levels, from seeded battles played
// by the auto-player.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>

#include <fmt/format.h>

#include "ToolCommands.h"
#include "state/catalogue/Catalogue.h"
#include "tools/Simulate.h"

namespace {

// "1,2,3" -> {1, 2, 3}; "" when it is not three whole numbers.
bool parseIds(const std::string& text, std::vector<int>& out) {
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        char* end = nullptr;
        long v = std::strtol(item.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "2x" fails with end on the x. Ids
        // read before a bad one stay in out: "1,x,3" leaves 1 there, so the contents count only
        // when the result is true.
        if (item.empty() || *end != '\0' || v < 1 || v > 99) return false;
        out.push_back(int(v));
    }
    return out.size() == 3;
}

// A bar on standard error that redraws in place; only when standard error is a terminal.
class ProgressBar {
public:
    void operator()(int done, int total) {
        // Integer division rounds down: 50 of 200 battles fill 7 of the 30 cells at 25 percent.
        // With no battles the bar counts as full, which also avoids dividing by zero.
        int width = 30, filled = total ? done * width / total : width;
        int percent = total ? done * 100 / total : 100;
        // Skips redraws that would show the same percentage, except that the last battle is always
        // drawn so the count ends at the total.
        if (percent == m_shown && done != total) return;
        m_shown = percent;
        std::fprintf(stderr, "\rsimulate [%s%s] %d/%d battles",
                     std::string(size_t(filled), '#').c_str(),
                     std::string(size_t(width - filled), '.').c_str(), done, total);
        std::fflush(stderr);
    }
    void clear() {
        // -1 means no bar is on the line, so a second clear(), from the destructor, prints
        // nothing.
        if (m_shown >= 0) std::fprintf(stderr, "\r\033[K");
        m_shown = -1;
    }
    ~ProgressBar() { clear(); }

private:
    int m_shown = -1;
};

}  // namespace

SimulateCommand::SimulateCommand(CLI::App& app) {
    m_sub = app.add_subcommand("simulate",
                               "Play seeded battles with the auto-player and print "
                               "each level's figures");
    m_sub->add_option("--level", m_level, "A level index, or all (default)");
    m_sub->add_option("--party", m_party, "The three heroes, A,B,C (default 1,2,3)");
    m_sub->add_option("--runs", m_runs, "Battles per level (default 100)")
        ->check(CLI::Range(1, 1000000));
    m_sub->add_option("--seed", m_seed, "Seed of the first battle's draws (default 1)");
    m_sub->add_option("--jobs", m_jobs, "Worker processes (default 1); the figures are the same")
        ->check(CLI::Range(1, 256));
    m_sub
        ->add_option("--hero-level", m_heroLevel,
                     "Put the party's heroes at this level (default: a new game's)")
        ->check(CLI::Range(1, 1000));
    m_sub->add_flag("--json", m_json, "Print the figures as one JSON object");
    m_sub->fallthrough();
}

int SimulateCommand::run(const ToolContext& ctx) {
    Catalogue catalogue;
    try {
        catalogue =
            loadCatalogue(ctx.contentDir.empty() ? findContentDir(ctx.argv0) : ctx.contentDir);
    } catch (const ContentError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    tools::SimOptions o;
    if (m_level == "all") {
        for (size_t i = 0; i < catalogue.levelsData.size(); ++i) o.levels.push_back(int(i));
    } else {
        char* end = nullptr;
        long v = std::strtol(m_level.c_str(), &end, 10);
        // The empty text needs its own test: strtol gives 0 for it with end on the terminator,
        // which would pass as level 0. The negative check comes before the cast to size_t.
        if (m_level.empty() || *end != '\0' || v < 0 || size_t(v) >= catalogue.levelsData.size()) {
            std::cerr << fmt::format(
                "simulate: --level wants a level index from 0 to {} or all, not \"{}\"\n",
                int(catalogue.levelsData.size()) - 1, m_level);
            return 2;
        }
        o.levels.push_back(int(v));
    }
    // parseIds() appends and then wants exactly three, so ids already in the options would make a
    // valid party fail.
    o.party.clear();
    if (!parseIds(m_party, o.party)) {
        std::cerr << "simulate: --party wants three hero ids such as 1,2,3, not \"" << m_party
                  << "\"\n";
        return 2;
    }
    o.runs = m_runs;
    o.seed = m_seed;
    o.jobs = m_jobs;
    // 0 is what stays when --hero-level is not given; the option itself accepts 1 to 1000.
    o.heroLevel = m_heroLevel;

    ProgressBar bar;
    // The callback refers to bar, which must live until simulate() returns. When standard error is
    // redirected it is left unset, keeping the redraw codes out of the file.
    if (::isatty(STDERR_FILENO)) o.progress = [&bar](int done, int total) { bar(done, total); };
    tools::SimReport report;
    try {
        report = tools::simulate(catalogue, o);
    } catch (const std::runtime_error& e) {
        std::string what = e.what();
        std::cerr << (what.rfind("simulate:", 0) == 0 ? "" : "simulate: ") << what << "\n";
        return 2;
    }
    bar.clear();
    if (m_json)
        std::cout << tools::reportJson(report).dump() << "\n";
    else
        std::cout << tools::reportText(report);
    return 0;
}
