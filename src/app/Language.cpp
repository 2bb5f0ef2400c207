// `--language pseudo` of game runs: the pseudo-locale.
#include "ToolCommands.h"
#include "tools/Pseudo.h"

LanguageOption::LanguageOption(CLI::App& app) {
    app.add_option("--language", m_language,
                   "pseudo: every text lengthened by a third and accented (a pseudo-locale)");
}

// An empty result means success, so the caller stops only on text. The catalogue is touched only
// once the value is accepted; without the option it stays as loaded.
std::string LanguageOption::apply(Catalogue& catalogue) const {
    if (m_language.empty()) return "";
    if (m_language != "pseudo")
        return "--language knows only pseudo, not \"" + m_language +
               "\" (English and Spanish are chosen in the game)";
    tools::pseudoLocalize(catalogue);
    return "";
}
