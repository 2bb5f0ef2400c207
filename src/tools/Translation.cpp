#include "tools/Translation.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <set>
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

std::vector<std::string> untranslatedWords(const std::string& dir) {
    std::vector<std::string> out;
    const std::string path = dir + "/words.json";
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be read is the catalogue check's error.
    const nlohmann::json words = nlohmann::json::parse(text.str(), nullptr, false);
    if (!words.is_array()) return out;
    for (const auto& w : words) {
        if (!w.is_object() || !w.contains("name") || !w["name"].is_string()) continue;
        auto textOf = [&](const char* key) {
            return w.contains(key) && w[key].is_string() ? w[key].get<std::string>() : "";
        };
        const std::string en = textOf("en");
        if (!en.empty() && en == textOf("es"))
            out.push_back(
                fmt::format("{}: word \"{}\": the Spanish text is the English one: \"{}\"", path,
                            w["name"].get<std::string>(), en));
    }
    return out;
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

std::vector<std::string> fitReport(const Catalogue& catalogue) {
    std::vector<std::string> r;
    const Screen screens[] = {{"MAIN", loadBattle}, {"MENU", loadMenu}};
    const std::pair<Language, const char*> languages[] = {{Language::en, "English"},
                                                          {Language::es, "Spanish"}};
    // Text is laid out in whole pixels at the screen's scale, so one size can overflow where the
    // other does not; a label is named once per language, at the first size it overflows.
    std::set<std::string> named;
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}}) {
        front::Offscreen offscreen(w, h);
        if (!offscreen.renderer())
            throw std::runtime_error(
                fmt::format("cannot make an offscreen renderer: {}", SDL_GetError()));
        front::Renderer renderer(offscreen.renderer(), catalogue.dir);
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
                    r.push_back(
                        fmt::format("{} at {}x{}: cannot be shown: {}", screen.name, w, h, error));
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
                    if (!named.insert(fmt::format("{}/{}/{}", screen.name, o->name, languageName))
                             .second)
                        continue;
                    r.push_back(fmt::format(
                        "{} at {}x{}, {}: label {} in {}: \"{}\" takes {}x{} px, its rectangle is "
                        "{}x{}",
                        screen.name, w, h, windowOf(*o), o->name, languageName, label->text,
                        int(std::lround(fit.textW)), int(std::lround(fit.textH)),
                        int(std::lround(fit.rectW)), int(std::lround(fit.rectH))));
                }
            }
        }
    }
    return r;
}

}  // namespace tools
