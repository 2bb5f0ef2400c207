/*
 * Checks a content folder and writes its findings as error and warning lines with a closing count.
 * The catalogue is loaded first; measuring the labels and playing the optional campaigns both use
 * that loaded catalogue and are skipped when loading reported errors. An exception from either of
 * these two stages becomes an error line. Recommended levels are derived separately from a
 * campaign report, through the same JSON summary that the check reads.
 */
#include "tools/ContentCheck.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>
#include <ostream>
#include <vector>

#include "state/catalogue/Catalogue.h"
#include "tools/Translation.h"

namespace tools {

std::vector<int> recommendedLevels(const CampaignReport& report) {
    const nlohmann::ordered_json j = campaignJson(report);
    std::vector<int> out;
    for (const auto& l : j["levels"]) {
        const auto& m = l["partyLevel"]["median"];
        // The median can be null even though some campaigns won the level, and that gives 0 as
        // well. Taking off 1e-9 before rounding up keeps a 3 with a tiny rounding excess at 3,
        // while 3.2 becomes 4.
        out.push_back(l["won"].get<double>() > 0 && m.is_number()
                          ? int(std::ceil(m.get<double>() - 1e-9))
                          : 0);
    }
    return out;
}

int contentCheck(const std::string& dir, std::ostream& out) {
    return contentCheck(dir, out, 0, 1);
}

int contentCheck(const std::string& dir, std::ostream& out, int seeds, int jobs) {
    Catalogue catalogue;
    const ContentReport report = checkCatalogue(dir, &catalogue);
    // The game runs with a word it shows as "empty"; a translation is not done with one.
    std::vector<std::string> errors = report.errors;
    // Missing words go into this copy only. The stages below test report.errors, so a missing word
    // sets the status to 1 but does not keep them from running.
    errors.insert(errors.end(), report.missingWords.begin(), report.missingWords.end());
    std::vector<std::string> warnings = report.warnings;
    for (std::string& w : untranslatedWords(dir)) warnings.push_back(std::move(w));
    // The screens are built only from a catalogue the game would start with.
    if (report.errors.empty()) {
        try {
            for (std::string& e : fitReport(catalogue)) errors.push_back(std::move(e));
        } catch (const std::exception& e) {
            errors.push_back(fmt::format("the labels cannot be measured: {}", e.what()));
        }
    }
    if (seeds > 0 && report.errors.empty()) {
        try {
            // Whatever is not set here keeps its CampaignOptions default, and that is what makes
            // this the default player.
            CampaignOptions o;
            o.seeds = seeds;
            o.jobs = jobs;
            const nlohmann::ordered_json j = campaignJson(runCampaigns(catalogue, o));
            for (size_t l = 0; l < catalogue.levelsData.size() && l < j["levels"].size(); ++l) {
                const int stored = catalogue.levelsData[l].recommendedLevel;
                const auto& party = j["levels"][l]["partyLevel"];
                // The low figure is the 10th percentile, so it is not a number when fewer than
                // about a tenth of the campaigns won the level.
                if (!party["low"].is_number()) {
                    warnings.push_back(
                        fmt::format("level {}: no campaign of the default player won it", l));
                    continue;
                }
                // The range is rounded outwards: a party level of 2.3 to 3.6 accepts a stored
                // level from 2 to 4. The 1e-9 stops rounding noise from widening it by a whole
                // level.
                const int low = int(std::floor(party["low"].get<double>() + 1e-9));
                const int high = int(std::ceil(party["high"].get<double>() - 1e-9));
                if (stored < low || stored > high)
                    warnings.push_back(fmt::format(
                        "level {}: recommendedLevel is {}, but the simulated party wins it at "
                        "level {} to {} (median {:.1f})",
                        l, stored, low, high, party["median"].get<double>()));
            }
        } catch (const std::exception& e) {
            errors.push_back(fmt::format("the campaigns cannot be played: {}", e.what()));
        }
    }
    for (const std::string& e : errors) out << "error: " << e << "\n";
    for (const std::string& w : warnings) out << "warning: " << w << "\n";
    auto plural = [](size_t n, const char* word) {
        return fmt::format("{} {}{}", n, word, n == 1 ? "" : "s");
    };
    out << fmt::format("{}: {}, {}\n", dir, plural(errors.size(), "error"),
                       plural(warnings.size(), "warning"));
    // Warnings are counted in the summary but leave the status at 0.
    return errors.empty() ? 0 : 1;
}

}  // namespace tools
