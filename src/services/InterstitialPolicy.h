#pragma once
// How often the house client lets an interstitial show, its own rule as an advert network
// keeps one: none at a new game's first `freeStarts` level starts, then at most one in every
// `startsBetween` level starts and `secondsBetween` seconds of real time.
//
// A level start the client sees is the game's asking it to show its interstitial (the game asks
// only once the advert has loaded, so a start made sooner is not counted: the rule can only
// come out kinder). The counts outlast the run in the file `path` (beside the save); the
// seconds count within the run. A file that does not read is set aside as path + ".damaged",
// said in a warning, and the counts start again.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct InterstitialRules {
    int freeStarts = 3;
    int startsBetween = 3;
    float secondsBetween = 300;
};

class InterstitialPolicy {
public:
    // `path` "" keeps the counts for the run only. Problems reading the file go to *warnings.
    InterstitialPolicy(InterstitialRules rules, std::string path,
                       std::vector<std::string>* warnings);

    // Real time moves on.
    void advance(float seconds) { m_clock += double(seconds); }
    // A level start asks for the interstitial: whether it may show now. Counts the start and
    // writes the counts; a failed write goes to *error and the run goes on with them.
    bool ask(std::string* error);

    int starts() const { return m_starts; }
    // The start (counted from 0) at which one last showed; -1 before any.
    int lastShownStart() const { return m_lastShownStart; }
    // Seconds since one showed in this run; -1 before any.
    double secondsSinceShown() const { return m_shownAt < 0 ? -1 : m_clock - m_shownAt; }
    const InterstitialRules& rules() const { return m_rules; }

    nlohmann::json state() const;
    void restore(const nlohmann::json& state);

private:
    InterstitialRules m_rules;
    std::string m_path;
    int m_starts = 0;
    int m_lastShownStart = -1;
    double m_clock = 0;
    double m_shownAt = -1;
};
