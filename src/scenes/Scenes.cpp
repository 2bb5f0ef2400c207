/*
 * Registers scene builders with the world and implements those for the splash screen, the picture
 * gallery and a direct start into a battle. Each registration hands over a lambda that receives
 * the world when its scene is built and reads the catalogue through a captured pointer. The main
 * battle and menu scenes are delegated to their own registration functions. buildGameMaster
 * assembles the object that carries the game's data, and the direct battle start creates it before
 * its camera and launcher.
 */
#include "scenes/Scenes.h"

#include "battle/BattleLaunch.h"
#include "engine/Camera.h"
#include "scenes/Adverts.h"
#include "scenes/BattleScene.h"
#include "scenes/MenuScene.h"
#include "scenes/UiBuild.h"
#include "services/GamesClient.h"
#include "services/RUK_Admob.h"
#include "startup/RUK_Fade.h"
#include "startup/RUK_Logo.h"
#include "state/PlayerSettings.h"
#include "state/RUK_GameMaster.h"

namespace scenes {

using engine::Color;
using engine::Vec2;

namespace {

void camera(engine::World& w, Color background) {
    engine::Object& cam = w.create("Main Camera");
    cam.setPosition({0, 0, -10});
    cam.add<engine::Camera>().background = background;
}

void buildSplash(engine::World& w, const Catalogue& c) {
    const SplashSettings& s = c.settings.splash;
    const Color background{0.06f, 0.05f, 0.1f, 1};
    camera(w, background);
    engine::Object& ui = canvas(w, "Canvas_Splash", 0);
    image(w, "background", &ui, fill(), "", background);
    image(w, "title", &ui, centred({0, 100}, {900, 600}), s.logo).preserveAspect = true;

    engine::Object& logo = w.create("Logo");
    logo.add<RUK_Logo>().timer = s.timer;

    // Sorting order 100 puts this canvas over the splash canvas at 0, so the panel covers the logo
    // picture. The panel is created in colorStart, the same colour handed to the fade as its
    // start.
    engine::Object& fadeCanvas = canvas(w, "Canvas_Fade", 100);
    auto& panel = image(w, "Fade", &fadeCanvas, fill(), "", s.colorStart);
    auto& fade = fadeCanvas.add<RUK_Fade>();
    fade.myPanel = &panel;
    fade.fadeTime = s.fadeTime;
    fade.colorStart = s.colorStart;
    fade.colorFinish = s.colorFinish;
}

// Scans the list from the front, so the first entry wins if a name occurs twice. A key without an
// entry comes back unchanged, which still gives the gallery something to print.
std::string english(const Catalogue& c, const std::string& key) {
    for (const auto& w : c.wordsList)
        if (w.name == key) return w.en;
    return key;
}

// Every picture of the catalogue on one screen, with its name: for checking the art.
void buildGallery(engine::World& w, const Catalogue& c) {
    camera(w, {0.1f, 0.1f, 0.14f, 1});
    engine::Object& ui = canvas(w, "Canvas_Gallery", 0);
    image(w, "background", &ui, fill(), "", {0.1f, 0.1f, 0.14f, 1});
    struct Entry {
        std::string sprite, name;
    };
    std::vector<Entry> entries;
    // Hero names are shown as stored, while enemy, item and spell names are keys for the word
    // list. The order of these loops is the order in the grid.
    for (const auto& h : c.charList) entries.push_back({h.heroIcon, h.heroName});
    for (const auto& e : c.charEnemyList) entries.push_back({e.heroIcon, english(c, e.heroName)});
    for (const auto& i : c.itemList) entries.push_back({i.itemIcon, english(c, i.itemName)});
    for (const auto& s : c.spellList) entries.push_back({s.spellIcon, english(c, s.spellName)});
    const int columns = 9;
    const float cellW = 1080.0f / columns, cellH = 150;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Cells are 120 wide and 150 high, filled row by row from the top left. Entry 10 falls in
        // column 1, row 1, so its centre is x = -540 + 120 * 1.5 = -360 and y = 900 - 150 * 1.5 =
        // 675. The row depends on i / columns being an integer division.
        float x = -540 + cellW * (float(i % columns) + 0.5f);
        float y = 900 - cellH * (float(i / columns) + 0.5f);
        std::string n = std::to_string(i);
        image(w, "gallery_" + n, &ui, centred({x, y + 15}, {100, 100}), entries[i].sprite)
            .preserveAspect = true;
        label(w, "galleryName_" + n, &ui, centred({x, y - 52}, {cellW - 4, 36}), entries[i].name,
              18, {0.9f, 0.9f, 0.85f, 1});
    }
}

}  // namespace

void registerBattleLaunch(engine::World& world, const Catalogue& catalogue, int level,
                          std::vector<int> party) {
    const Catalogue* c = &catalogue;
    // The level and party are captured by value because the builder runs after this function's
    // parameters are gone.
    world.registerScene("BATTLE", [c, level, party](engine::World& w) {
        buildGameMaster(w, *c);
        camera(w, {0.08f, 0.07f, 0.12f, 1});
        w.create("Battle_Launch").add<BattleLaunch>([level, party](engine::World& x) {
            return prepareBattle(x, level, party);
        });
    });
}

engine::Object& buildGameMaster(engine::World& w, const Catalogue& c) {
    engine::Object& o = w.create("Game_Master");
    auto& gm = o.add<RUK_GameMaster>();
    const GameMasterSettings& s = c.settings.gameMaster;
    gm.levelInfo = c.levelInfo;
    gm.levelsData = c.levelsData;
    gm.wordsList = c.wordsList;
    gm.charList = c.charList;
    gm.charEnemyList = c.charEnemyList;
    gm.itemList = c.itemList;
    gm.spellList = c.spellList;
    // The cast keeps eight bits, so the setting has to lie between 0 and 255.
    gm.maxLevel = uint8_t(s.maxLevel);
    gm.saveData = s.saveData;
    gm.heroSelected = s.heroSelected;
    gm.enemySelected = s.enemySelected;
    // The advertising controller and the games-service client live as long as the game master.
    const AdsSettings& ads = c.settings.ads;
    auto& admob = o.add<RUK_Admob>();
    admob.timer = ads.timer;
    admob.adAppId = ads.adAppId;
    admob.interstitialAdUnitId = ads.interstitialAdUnitId;
    admob.rewardedAdUnitId = ads.rewardedAdUnitId;
    // Comes after the controller has its timer and ids, since buildAdverts is given that
    // controller and its object.
    buildAdverts(w, c, o, admob);
    o.add<GamesServiceLink>();
    o.add<PlayerOptions>();
    return o;
}

void registerScenes(engine::World& world, const Catalogue& catalogue) {
    // The lambdas copy this pointer, not the catalogue, so it must stay valid for every later
    // build of a scene.
    const Catalogue* c = &catalogue;
    world.registerScene("SPLASH", [c](engine::World& w) { buildSplash(w, *c); });
    registerBattleScene(world, catalogue);
    registerMenuScene(world, catalogue);
    world.registerScene("GALLERY", [c](engine::World& w) { buildGallery(w, *c); });
    registerServiceScript(world);
    registerAdsCommand(world);
}

}  // namespace scenes
