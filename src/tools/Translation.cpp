/*
 * Gathers the lines of three translation reports and returns them as plain strings, leaving the
 * caller to decide what they mean. One compares the word list's two languages; the other two build
 * a fresh world per screen walk and hand the walk a callback, which looks at the labels on show at
 * each state it stops in. The callbacks add lines to the report and keep sets of what was already
 * seen, so a label met at many states is told once. Profiles written on the way go to a scratch
 * folder that lives as long as the report's function.
 */
#include "tools/Translation.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Ui.h"
#include "front/render/Renderer.h"
#include "state/Names.h"
#include "tools/Pseudo.h"
#include "tools/ScreenWalk.h"

namespace tools {

std::vector<std::string> untranslatedWords(const std::string& dir) {
    std::vector<std::string> out;
    const std::string path = dir + "/words.json";
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be read is the catalogue check's error.
    const nlohmann::json words = nlohmann::json::parse(text.str(), nullptr, false);
    // The parse is told not to throw, so malformed text gives a discarded value, which is no array
    // and ends here too.
    if (!words.is_array()) return out;
    for (const auto& w : words) {
        if (!w.is_object() || !w.contains("name") || !w["name"].is_string()) continue;
        // A key that is absent or holds something other than a string reads as "", so the
        // comparison below needs no checks of its own.
        auto textOf = [&](const char* key) {
            return w.contains(key) && w[key].is_string() ? w[key].get<std::string>() : "";
        };
        const std::string en = textOf("en");
        const std::string name = w["name"].get<std::string>();
        const auto& same = names::sameWords();
        if (std::find(same.begin(), same.end(), name) != same.end()) continue;
        // Without the test for an empty English text, a word with neither text would compare equal
        // and be reported.
        if (!en.empty() && en == textOf("es"))
            out.push_back(fmt::format(
                "{}: word \"{}\": the Spanish text is the English one: \"{}\"", path, name, en));
    }
    return out;
}

namespace {

// A folder in the system's temporary one for the local games service's profiles, removed with
// everything in it when the report is done.
class ScratchFolder {
public:
    // Only the path is made up here, not the folder. The random number keeps two reports running
    // at once from sharing, and then deleting, each other's profiles.
    explicit ScratchFolder(const char* prefix)
        : m_path(std::filesystem::temp_directory_path() /
                 fmt::format("{}-{}", prefix, std::random_device{}())) {}
    // The overload with an error code does not throw for a file that cannot be removed, and finds
    // nothing to do when the folder was never made.
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would remove the folder while the other object still hands out paths in it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string at(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Every label of the world with a text that is switched on, shown or not.
void forEachLabel(const engine::World& world,
                  const std::function<void(const engine::Object&, const engine::Label&)>& f) {
    for (const auto& o : world.objects()) {
        // Destroyed objects can still be in the world's list, so they are passed over before their
        // label is asked for.
        const engine::Label* label = o->destroyed() ? nullptr : o->get<engine::Label>();
        if (label && !label->text.empty() && label->enabled) f(*o, *label);
    }
}

}  // namespace

std::vector<std::string> fitReport(const Catalogue& catalogue) {
    std::vector<std::string> r;
    const ScratchFolder profiles("triad-fit");
    const std::pair<Language, const char*> languages[] = {{Language::en, "English"},
                                                          {Language::es, "Spanish"}};
    // Text is laid out in whole pixels at the screen's scale, so one size can overflow where the
    // other does not; a label is named once per language, at the first size it overflows. The
    // small phone's screen is walked for the least text size alone.
    struct Size {
        int w, h;
        bool leastText;
    };
    // Outlives the sizes, languages and walks, unlike `measured`, which starts empty for each
    // world.
    std::set<std::string> named;
    for (auto [w, h, leastText] : {Size{1080, 1920, false}, Size{540, 960, false},
                                   Size{kSmallScreenW, kSmallScreenH, true}}) {
        front::Offscreen offscreen(w, h);
        if (!offscreen.renderer())
            throw std::runtime_error(
                fmt::format("cannot make an offscreen renderer: {}", SDL_GetError()));
        front::Renderer renderer(offscreen.renderer(), catalogue.dir);
        for (const ScreenWalk& screen : screenWalks()) {
            for (auto [language, languageName] : languages) {
                engine::World world;
                // The three widths differ, so width, language and services give each combination
                // its own profile; walks that agree in all three share one.
                startWalk(world, catalogue, screen, language, w, h,
                          profiles.at(fmt::format("{}-{}-{}", w, languageName, screen.services)));
                // Each label's text is measured once, at the first state that shows it.
                std::set<std::string> measured;
                // Copies: a lambda may not capture structured bindings in every compiler here.
                const int sw = w, sh = h;
                const bool small = leastText;
                const char* lang = languageName;
                auto measure = [&](const std::string&) {
                    forEachLabel(world, [&](const engine::Object& o, const engine::Label& label) {
                        // The rectangle's size is part of the key: the same text in a label that
                        // has since been resized is measured again.
                        const engine::ScreenRect at = o.screenRect();
                        if (!measured
                                 .insert(fmt::format("{}|{}|{}x{}", o.name, label.text, at.w, at.h))
                                 .second)
                            return;
                        front::Renderer::TextFit fit = renderer.measureLabel(world, label);
                        // Half a pixel of rounding either way is no overflow.
                        const bool fits = fit.textW <= fit.rectW + 1 && fit.textH <= fit.rectH + 1;
                        // On the small screen only the drawn size counts: a text that takes more
                        // than its rectangle but keeps the least size passes there.
                        if (small ? fit.pixels >= renderer.minTextPixels : fits) return;
                        // The key leaves out the screen size, so an overflow found at 1080x1920 is
                        // not told again at 540x960. It holds `small`, so the same label can still
                        // get a second line for being drawn too small.
                        if (!named
                                 .insert(fmt::format("{}/{}/{}/{}/{}", screen.scene, o.name, lang,
                                                     label.text, small))
                                 .second)
                            return;
                        if (small)
                            r.push_back(fmt::format(
                                "{} at {}x{}, {}: label {} in {}: \"{}\" is drawn at {} px, under "
                                "{} px, since at that size it takes more than its rectangle, "
                                "{}x{}",
                                screen.scene, sw, sh, windowOf(o), o.name, lang, label.text,
                                fit.pixels, renderer.minTextPixels, int(std::lround(at.w)),
                                int(std::lround(at.h))));
                        else
                            r.push_back(fmt::format(
                                "{} at {}x{}, {}: label {} in {}: \"{}\" takes {}x{} px, its "
                                "rectangle is {}x{}",
                                screen.scene, sw, sh, windowOf(o), o.name, lang, label.text,
                                int(std::lround(fit.textW)), int(std::lround(fit.textH)),
                                int(std::lround(fit.rectW)), int(std::lround(fit.rectH))));
                    });
                };
                // The visit drives the world through its states and calls `measure` at each; lines
                // gathered before it fails stay in the report. A failure is not filtered through
                // `named`, so it is told for each size and language in which it happens.
                if (std::string error = screen.visit(world, catalogue, measure); !error.empty())
                    r.push_back(
                        fmt::format("{} at {}x{}: cannot be shown: {}", screen.scene, w, h, error));
            }
        }
    }
    return r;
}

namespace {

// A letter of a Latin, Greek or Cyrillic script, the code point starting at `text[i]`, whose
// length goes into `len`; signs such as "×", "·" and "…" are no letters.
bool letterAt(const std::string& text, size_t i, size_t& len) {
    // Unsigned, because a plain char may be negative for bytes from 0x80 up, which would spoil the
    // comparisons and is not allowed as an argument of isalpha.
    const auto c = static_cast<unsigned char>(text[i]);
    // A stray byte that starts no sequence keeps this length, so the caller's scan still moves on
    // by one.
    len = 1;
    if (c < 0x80) return std::isalpha(c) != 0;
    uint32_t cp = 0;
    // The lead byte's high bits give the length and its low bits the start of the code point. For
    // "é", bytes C3 A9, C3 gives 3, and the loop below makes (3 << 6) | 0x29 = 0xE9, a letter.
    if ((c & 0xE0) == 0xC0)
        len = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        len = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        len = 4, cp = c & 0x07;
    else
        return false;
    // The second condition stops a sequence cut off by the end of the text from being read past
    // it.
    for (size_t k = 1; k < len && i + k < text.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    // 0xD7 and 0xF7 are the multiplication and division signs, which lie in the middle of the
    // Latin letters.
    return (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) || (cp >= 0x370 && cp <= 0x52F);
}

}  // namespace

// Cuts the text down in steps: tags, then bracketed parts, then names. The first letter in what is
// left makes it a leak, and the whole remainder is returned, with a space where each name stood.
std::string pseudoLeak(const std::string& text, const std::vector<std::string>& names) {
    const std::string shown = engine::stripRichText(text);
    const auto& signs = names::signs();
    if (std::find(signs.begin(), signs.end(), shown) != signs.end()) return "";
    // Outside the brackets only what no word holds: figures, signs and names.
    std::string outside;
    int depth = 0;
    for (char c : shown) {
        // "[" is counted before the copy and "]" after it, so neither bracket of a pair is copied:
        // "[Ab] 12" leaves " 12", which passes, while "Lv [Ab]" leaves "Lv ", which is a leak. A
        // "]" with no partner must not take the depth below 0, or the text after it would be
        // skipped.
        if (c == '[') ++depth;
        if (depth == 0) outside += c;
        if (c == ']' && depth > 0) --depth;
    }
    // Each find starts from the beginning again, so repeated names go too. An empty name is found
    // at every position and would keep the loop going for ever.
    for (const std::string& name : names)
        for (size_t at; !name.empty() && (at = outside.find(name)) != std::string::npos;)
            outside.replace(at, name.size(), " ");
    for (size_t i = 0, len = 1; i < outside.size(); i += len)
        if (letterAt(outside, i, len)) return outside;
    return "";
}

std::vector<std::string> pseudoReport(const Catalogue& catalogue) {
    // The pseudo-locale is written into a copy, so the names below can still be read from the
    // catalogue as it was given.
    Catalogue pseudo = catalogue;
    pseudoLocalize(pseudo);
    const std::vector<std::string> names = names::shownNames(catalogue, "Player");
    std::vector<std::string> r;
    // The key holds no screen, so a label with the same name and text on several screens is told
    // only for the first.
    std::set<std::string> named;
    const ScratchFolder profiles("triad-pseudo");
    int n = 0;
    for (const ScreenWalk& screen : screenWalks()) {
        engine::World world;
        startWalk(world, pseudo, screen, Language::en, 1080, 1920,
                  profiles.at(std::to_string(++n)));
        auto look = [&](const std::string& state) {
            forEachLabel(world, [&](const engine::Object& o, const engine::Label& label) {
                std::string leak = pseudoLeak(label.text, names);
                // Tested in this order so that only leaking labels enter the set.
                if (leak.empty() || !named.insert(o.name + "|" + label.text).second) return;
                r.push_back(fmt::format("{}, {} ({}): label {} shows \"{}\", written in the code",
                                        screen.scene, windowOf(o), state, o.name, label.text));
            });
        };
        if (std::string error = screen.visit(world, pseudo, look); !error.empty())
            r.push_back(fmt::format("{}: cannot be shown: {}", screen.scene, error));
    }
    return r;
}

}  // namespace tools
