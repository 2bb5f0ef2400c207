/*
 * Turns the findings of checkCatalogue into printed text and an exit status: contentCheck writes
 * the lines that reportLines builds, errors before warnings, then the count.
 */
#include "state/catalogue/ContentCheck.h"

#include <fmt/format.h>

#include <ostream>

std::string reportLines(const ContentReport& report) {
    std::string out;
    for (const std::string& e : report.errors) out += "error: " + e + "\n";
    for (const std::string& w : report.warnings) out += "warning: " + w + "\n";
    return out;
}

int contentCheck(const std::string& dir, std::ostream& out) {
    const ContentReport report = checkCatalogue(dir);
    // Exactly 1 drops the ending: 0 gives "0 errors", 1 gives "1 error".
    auto plural = [](size_t n, const char* word) {
        return fmt::format("{} {}{}", n, word, n == 1 ? "" : "s");
    };
    out << reportLines(report)
        << fmt::format("{}: {}, {}\n", dir, plural(report.errors.size(), "error"),
                       plural(report.warnings.size(), "warning"));
    return report.errors.empty() ? 0 : 1;
}
