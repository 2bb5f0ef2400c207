#include "tools/Translation.h"

#include <SDL.h>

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

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "engine/Animator.h"
#include "engine/Ui.h"
#include "front/render/Renderer.h"
#include "menu/RUK_Menu.h"
#include "scenes/BattleScene.h"
#include "scenes/menu/ServiceScreens.h"
#include "services/RUK_Admob.h"
#include "services/RUK_GoogleAccount.h"
#include "state/RUK_GameMaster.h"
#include "state/Services.h"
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

// Runs the world for `seconds` of game time, as the screens put their texts in place.
void play(engine::World& world, float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) world.step({}, 1.0f / 60);
}

// A screen is built, then taken through what changes its texts, `measure` called at each
// state; "" or why it cannot be shown.
using Measure = std::function<void()>;
struct Screen {
    const char* name;
    std::string (*visit)(engine::World& world, const Catalogue& catalogue, const Measure& measure);
    const char* services = "scripted";
};

// Every hero's spell cards, three heroes a battle (the last party filled up from the first),
// each hero's turn in order; then a battle won and one lost.
std::string visitBattle(engine::World& world, const Catalogue& catalogue, const Measure& measure) {
    const auto& heroes = catalogue.charList;
    // Level 0 with up to three heroes from catalogue position `first` on, wrapping round.
    auto enter = [&](size_t first) {
        std::vector<int> party;
        for (size_t k = 0; k < heroes.size() && party.size() < 3; ++k)
            party.push_back(heroes[(first + k) % heroes.size()].id);
        std::string error = scenes::prepareBattle(world, 0, party);
        if (error.empty()) world.loadSceneNow("MAIN");
        return std::pair{party, error};
    };
    for (size_t first = 0; first < heroes.size(); first += 3) {
        auto [party, error] = enter(first);
        if (!error.empty()) return error;
        play(world, 2.5f);
        measure();
        // The cards show the acting hero's spells in the attack mode: each hero in turn.
        RUK_Battle* battle = world.findComponent<RUK_Battle>();
        for (size_t turn = 0; battle && turn < party.size(); ++turn) {
            if (turn > 0) {
                battle->PASS();
                play(world, 0.5f);
            }
            battle->setCast();
            play(world, 0.1f);
            measure();
        }
    }
    // The victory window with its reward, then the defeat window, of the first party.
    for (HeroType fallen : {HeroType::Enemy, HeroType::Hero}) {
        if (std::string error = enter(0).second; !error.empty()) return error;
        play(world, 0.1f);
        // A video ready, so the victory also offers to double its reward.
        if (auto* ads = world.findComponent<AdsController>()) ads->adIsReady = true;
        for (auto* body : world.findComponents<RUK_HeroBoard>())
            if (body->type == fallen) body->health = 0;
        play(world, 7.0f);
        measure();
    }
    return "";
}

// The menu, every hero's sheet and spells, every item's purchase question and description,
// every map section's name.
std::string visitMenu(engine::World& world, const Catalogue& catalogue, const Measure& measure) {
    world.loadSceneNow("MENU");
    play(world, 2.5f);
    measure();
    RUK_Menu* menu = world.findComponent<RUK_Menu>();
    RUK_GameMaster* gm = RUK_GameMaster::gameMaster;
    if (!menu || !gm) return "no menu";
    for (size_t h = 0; h < gm->charList.size(); ++h) {
        menu->openChar(int(h));
        measure();
        for (int s = 0; s < 3; ++s) {
            menu->openSpell(s);
            measure();
        }
    }
    for (size_t i = 0; i < gm->itemList.size(); ++i) {
        menu->openShopAuxiliar(int(i));
        measure();
    }
    const size_t slots = gm->inventory.size();
    for (size_t first = 0; first < catalogue.itemList.size() && slots > 0; first += slots) {
        for (size_t k = 0; k < slots; ++k)
            gm->inventory[k] =
                first + k < catalogue.itemList.size() ? catalogue.itemList[first + k].id : 0;
        menu->openInventory();
        for (size_t k = 0; k < slots; ++k) {
            menu->selectItemInventory(int(k));
            measure();
        }
    }
    for (size_t section = 0; section < gm->levelInfo.size(); ++section) {
        menu->levelPosition(int(section));
        measure();
    }
    return "";
}

// The shipped services' own screens over the menu: the achievement list, the leaderboard, each
// achievement's unlock notice, and the house adverts (a video counting down, then rewarded,
// and an interstitial).
std::string visitServices(engine::World& world, const Catalogue&, const Measure& measure) {
    world.loadSceneNow("MENU");
    play(world, 2.5f);
    auto* screens = world.findComponent<scenes::menu::ServiceScreens>();
    auto* account = world.findComponent<RUK_GoogleAccount>();
    auto* admob = world.findComponent<RUK_Admob>();
    if (!screens || !account || !admob) return "no games service or advertising controller";
    screens->openAchievements();
    play(world, 0.3f);
    measure();
    screens->openLeaderboard();
    play(world, 0.3f);
    measure();
    for (const std::string& id : account->achievementIds) account->reportAchievement(id);
    for (size_t n = 0; n < account->achievementIds.size(); ++n) {
        play(world, scenes::menu::ServiceScreens::kNoticeSeconds + 0.1f);
        measure();
    }
    admob->ShowRewardedVideo();
    play(world, 0.5f);
    measure();
    play(world, 30.0f);
    measure();
    admob->ClickInterstitial();
    play(world, 0.5f);
    measure();
    return "";
}

}  // namespace

std::vector<std::string> fitReport(const Catalogue& catalogue) {
    std::vector<std::string> r;
    const Screen screens[] = {
        {"MAIN", visitBattle}, {"MENU", visitMenu}, {"MENU", visitServices, "local"}};
    // The local games service keeps its profile in a folder of its own, gone afterwards.
    const std::filesystem::path profiles = std::filesystem::temp_directory_path() /
                                           fmt::format("triad-fit-{}", std::random_device{}());
    struct Gone {
        std::filesystem::path p;
        ~Gone() {
            std::error_code ec;
            std::filesystem::remove_all(p, ec);
        }
    } gone{profiles};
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
                const std::filesystem::path folder =
                    profiles / fmt::format("{}-{}-{}", w, languageName, screen.services);
                std::filesystem::create_directories(folder);
                world.platform.dataFolder = folder.string();
                world.platform.playerName = "Player";
                RUK_GameMaster& gm =
                    startGameMaster(world, catalogue, 1.0f / 60, Files::Untouched, screen.services);
                // As a player who chose the language at the first start.
                gm.language = language;
                gm.languageSelection = int(language);
                gm.languageSaved = true;
                // Each label's text is measured once, at the first state that shows it.
                std::set<std::string> measured;
                // Copies: a lambda may not capture structured bindings in every compiler here.
                const int sw = w, sh = h;
                const char* lang = languageName;
                auto measure = [&] {
                    for (const auto& o : world.objects()) {
                        const engine::Label* label =
                            o->destroyed() ? nullptr : o->get<engine::Label>();
                        if (!label || label->text.empty() || !label->enabled) continue;
                        const engine::ScreenRect at = o->screenRect();
                        if (!measured
                                 .insert(
                                     fmt::format("{}|{}|{}x{}", o->name, label->text, at.w, at.h))
                                 .second)
                            continue;
                        front::Renderer::TextFit fit = renderer.measureLabel(world, *label);
                        // Half a pixel of rounding either way is no overflow.
                        if (fit.textW <= fit.rectW + 1 && fit.textH <= fit.rectH + 1) continue;
                        if (!named
                                 .insert(fmt::format("{}/{}/{}/{}", screen.name, o->name, lang,
                                                     label->text))
                                 .second)
                            continue;
                        r.push_back(fmt::format(
                            "{} at {}x{}, {}: label {} in {}: \"{}\" takes {}x{} px, its "
                            "rectangle is {}x{}",
                            screen.name, sw, sh, windowOf(*o), o->name, lang, label->text,
                            int(std::lround(fit.textW)), int(std::lround(fit.textH)),
                            int(std::lround(fit.rectW)), int(std::lround(fit.rectH))));
                    }
                };
                if (std::string error = screen.visit(world, catalogue, measure); !error.empty())
                    r.push_back(
                        fmt::format("{} at {}x{}: cannot be shown: {}", screen.name, w, h, error));
            }
        }
    }
    return r;
}

}  // namespace tools
