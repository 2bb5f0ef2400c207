#include "tools/ContentCheck.h"

#include <fmt/format.h>

#include <exception>
#include <ostream>
#include <vector>

#include "state/catalogue/Catalogue.h"
#include "tools/Translation.h"

namespace tools {

int contentCheck(const std::string& dir, std::ostream& out) {
    Catalogue catalogue;
    const ContentReport report = checkCatalogue(dir, &catalogue);
    // The game runs with a word it shows as "empty"; a translation is not done with one.
    std::vector<std::string> errors = report.errors;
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
    for (const std::string& e : errors) out << "error: " << e << "\n";
    for (const std::string& w : warnings) out << "warning: " << w << "\n";
    auto plural = [](size_t n, const char* word) {
        return fmt::format("{} {}{}", n, word, n == 1 ? "" : "s");
    };
    out << fmt::format("{}: {}, {}\n", dir, plural(errors.size(), "error"),
                       plural(warnings.size(), "warning"));
    return errors.empty() ? 0 : 1;
}

}  // namespace tools
