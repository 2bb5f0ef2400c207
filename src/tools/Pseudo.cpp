#include "tools/Pseudo.h"

namespace tools {

namespace {

// Letters and the accented ones they become (UTF-8), all of them in Latin-1, which the
// game's texts in both languages use.
const char* accented(char c) {
    switch (c) {
        case 'a':
            return "á";
        case 'e':
            return "é";
        case 'i':
            return "í";
        case 'o':
            return "ö";
        case 'u':
            return "ü";
        case 'n':
            return "ñ";
        case 'c':
            return "ç";
        case 'y':
            return "ý";
        case 'A':
            return "Á";
        case 'E':
            return "É";
        case 'I':
            return "Í";
        case 'O':
            return "Ö";
        case 'U':
            return "Ü";
        case 'N':
            return "Ñ";
        case 'C':
            return "Ç";
        case 'Y':
            return "Ý";
        default:
            return nullptr;
    }
}

}  // namespace

std::string pseudoText(const std::string& text) {
    std::string out = "[";
    size_t shown = 0;  // characters a player sees, tags left out
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '<') {
            size_t end = text.find('>', i);
            if (end != std::string::npos) {
                out += text.substr(i, end - i + 1);
                i = end;
                continue;
            }
        }
        // A character of several bytes counts once.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++shown;
        const char* a = accented(c);
        out += a ? a : std::string(1, c);
    }
    size_t extra = (shown + 2) / 3;  // a third more, rounded up
    for (size_t k = 2; k < extra; ++k) out += "·";
    out += "]";
    return out;
}

void pseudoLocalize(Catalogue& catalogue) {
    for (RUK_Words& w : catalogue.wordsList) {
        w.en = pseudoText(w.en);
        w.es = w.en;
    }
}

}  // namespace tools
