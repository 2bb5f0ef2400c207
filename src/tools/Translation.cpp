#include "tools/Translation.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/Ui.h"
#include "front/render/Renderer.h"
#include "scenes/BattleScene.h"
#include "state/RUK_GameMaster.h"
#include "tools/BattleWorld.h"

namespace tools {

Report wordReport(const std::string& dir) {
    Report r;
    const std::string path = dir + "/words.json";
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json words;
    try {
        words = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception&) {
        r.errors.push_back(path + ": cannot be read as a list of words");
        return r;
    }
    if (!words.is_array()) {
        r.errors.push_back(path + ": is not a list of words");
        return r;
    }
    const std::pair<const char*, const char*> languages[] = {{"en", "English"}, {"es", "Spanish"}};
    for (size_t i = 0; i < words.size(); ++i) {
        const auto& w = words[i];
        std::string name = w.is_object() && w.contains("name") && w["name"].is_string()
                               ? w["name"].get<std::string>()
                               : fmt::format("at position {}", i);
        std::string where = fmt::format("{}: word \"{}\"", path, name);
        for (auto [key, language] : languages) {
            // The game shows "empty" for such a word: a half-done translation still runs.
            if (!w.is_object() || !w.contains(key) || !w[key].is_string())
                r.warnings.push_back(fmt::format("{}: no {} text", where, language));
            else if (w[key].get<std::string>().empty())
                r.warnings.push_back(fmt::format("{}: the {} text is empty", where, language));
        }
        if (w.is_object() && w.contains("en") && w.contains("es") && w["en"].is_string() &&
            w["en"] == w["es"] && !w["en"].get<std::string>().empty())
            r.warnings.push_back(fmt::format("{}: the Spanish text is the English one: \"{}\"",
                                             where, w["en"].get<std::string>()));
    }
    return r;
}

namespace {

// The window or canvas a label belongs to: its nearest ancestor that opens and closes, or the
// canvas it is drawn on.
std::string windowOf(const engine::Object& o) {
    for (const engine::Object* p = o.parent(); p; p = p->parent())
        if (p->get<engine::Animator>() || p->get<engine::Canvas>()) return p->name;
    return "(no canvas)";
}

struct Screen {
    const char* name;
    // Loads the screen into a world whose game master holds a new game's progress.
    std::string (*load)(engine::World& world, const Catalogue& catalogue);
};

std::string loadBattle(engine::World& world, const Catalogue& catalogue) {
    std::vector<int> party;
    for (size_t i = 0; i < catalogue.charList.size() && party.size() < 3; ++i)
        party.push_back(catalogue.charList[i].id);
    std::string error = scenes::prepareBattle(world, 0, party);
    if (!error.empty()) return error;
    world.loadSceneNow("MAIN");
    return "";
}

std::string loadMenu(engine::World& world, const Catalogue&) {
    world.loadSceneNow("MENU");
    return "";
}

}  // namespace

Report fitReport(const Catalogue& catalogue) {
    Report r;
    const int w = 1080, h = 1920;
    front::Offscreen offscreen(w, h);
    if (!offscreen.renderer())
        throw std::runtime_error(
            fmt::format("cannot make an offscreen renderer: {}", SDL_GetError()));
    front::Renderer renderer(offscreen.renderer(), catalogue.dir);
    const Screen screens[] = {{"MAIN", loadBattle}, {"MENU", loadMenu}};
    const std::pair<Language, const char*> languages[] = {{Language::en, "English"},
                                                          {Language::es, "Spanish"}};
    for (const Screen& screen : screens) {
        for (auto [language, languageName] : languages) {
            engine::World world;
            world.log.setEcho(false);
            world.screenWidth = w;
            world.screenHeight = h;
            RUK_GameMaster& gm = startGameMaster(world, catalogue, 1.0f / 60, Files::Untouched);
            // As a player who chose the language at the first start.
            gm.language = language;
            gm.languageSelection = int(language);
            gm.languageSaved = true;
            if (std::string error = screen.load(world, catalogue); !error.empty()) {
                r.errors.push_back(fmt::format("{}: cannot be shown: {}", screen.name, error));
                continue;
            }
            // The screens put their texts in place over their first second or two.
            for (int i = 0; i < 150; ++i) world.step({}, 1.0f / 60);
            for (const auto& o : world.objects()) {
                const engine::Label* label = o->destroyed() ? nullptr : o->get<engine::Label>();
                if (!label || label->text.empty() || !label->enabled) continue;
                front::Renderer::TextFit fit = renderer.measureLabel(world, *label);
                // Half a pixel of rounding either way is no overflow.
                if (fit.textW <= fit.rectW + 1 && fit.textH <= fit.rectH + 1) continue;
                r.errors.push_back(fmt::format(
                    "{}, {}: label {} in {}: \"{}\" takes {}x{} px, its rectangle is {}x{}",
                    screen.name, windowOf(*o), o->name, languageName, label->text,
                    int(std::lround(fit.textW)), int(std::lround(fit.textH)),
                    int(std::lround(fit.rectW)), int(std::lround(fit.rectH))));
            }
        }
    }
    return r;
}

}  // namespace tools
