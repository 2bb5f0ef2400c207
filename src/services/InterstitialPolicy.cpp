/*
 * Decides at each level start whether an advert may show, and keeps two counts in a small JSON
 * file so that the rule carries over from one run to the next. The constructor takes both counts
 * from the file or leaves both at their defaults. After that ask() numbers the start, tests it and
 * writes the counts back. The clock that advance() moves is not in the file, so the seconds rule
 * begins afresh in a new run.
 */
#include "services/InterstitialPolicy.h"

#include <fmt/format.h>

#include <cstdio>

#include "state/save/SaveFile.h"

namespace {

constexpr const char* kStarts = "levelStarts";
constexpr const char* kLastShown = "lastShownStart";

}  // namespace

InterstitialPolicy::InterstitialPolicy(InterstitialRules rules, std::string path,
                                       std::vector<std::string>* warnings)
    : m_rules(rules), m_path(std::move(path)) {
    if (m_path.empty()) return;
    auto warn = [&](std::string line) {
        if (warnings) warnings->push_back(std::move(line));
    };
    std::vector<uint8_t> bytes;
    std::string error;
    switch (readSaveBytes(m_path, bytes, error)) {
        case ReadResult::NoFile:
            return;
        case ReadResult::Failed:
            warn(fmt::format("adverts: {}; the level starts count again from 0", error));
            return;
        case ReadResult::Read:
            break;
    }
    nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    // Text that is not JSON parses to a discarded value, which is no object, so it fails here too.
    // The upper bound of 2^30 keeps the value inside an int with room to go on counting.
    auto whole = [&](const char* key, int least) {
        return j.is_object() && j.contains(key) && j[key].is_number_integer() &&
               j[key].get<int64_t>() >= least && j[key].get<int64_t>() < (int64_t(1) << 30);
    };
    // m_starts is the number the next start will get, so the last shown start must be below it: 4
    // and 3 pass, 4 and 4 do not.
    if (!whole(kStarts, 0) || !whole(kLastShown, -1) ||
        j[kLastShown].get<int>() >= j[kStarts].get<int>()) {
        const std::string aside = m_path + ".damaged";
        const bool moved = std::rename(m_path.c_str(), aside.c_str()) == 0;
        warn(
            fmt::format("adverts: {} does not hold {} and {} as whole numbers ({} >= {} >= -1){}; "
                        "the level starts count again from 0",
                        m_path, kStarts, kLastShown, kStarts, kLastShown,
                        moved ? "; set aside as " + aside : ""));
        return;
    }
    m_starts = j[kStarts].get<int>();
    m_lastShownStart = j[kLastShown].get<int>();
}

bool InterstitialPolicy::ask(std::string* error) {
    const int start = m_starts++;
    // With the default rules starts 0, 1 and 2 are refused and start 3 may show; the next can be
    // start 6, if 300 seconds have passed by then. A negative m_lastShownStart or m_shownAt means
    // none has shown yet, so that test is passed.
    const bool allowed =
        start >= m_rules.freeStarts &&
        (m_lastShownStart < 0 || start - m_lastShownStart >= m_rules.startsBetween) &&
        (m_shownAt < 0 || m_clock - m_shownAt >= double(m_rules.secondsBetween));
    if (allowed) {
        m_lastShownStart = start;
        m_shownAt = m_clock;
    }
    // Written after a refusal as well, since the start was counted either way.
    if (!m_path.empty()) {
        const std::string text =
            nlohmann::json{{kStarts, m_starts}, {kLastShown, m_lastShownStart}}.dump(2) + "\n";
        std::string why;
        if (!writeSaveAtomically(m_path, std::vector<uint8_t>(text.begin(), text.end()), &why) &&
            error)
            *error = fmt::format("adverts: could not write {}: {}", m_path, why);
    }
    return allowed;
}

nlohmann::json InterstitialPolicy::state() const {
    return {{kStarts, m_starts},
            {kLastShown, m_lastShownStart},
            {"clock", m_clock},
            {"shownAt", m_shownAt}};
}

// A state written before the counts were kept leaves them as they are.
void InterstitialPolicy::restore(const nlohmann::json& s) {
    m_starts = s.value(kStarts, m_starts);
    m_lastShownStart = s.value(kLastShown, m_lastShownStart);
    m_clock = s.value("clock", m_clock);
    m_shownAt = s.value("shownAt", m_shownAt);
}
