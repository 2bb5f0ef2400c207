/*
 * Builds the menu scene and registers the prefabs that go with it. Registration stores functions;
 * the scene's one runs buildMenu(), which creates the controllers, links them to each other and
 * fills them from the catalogue's settings. The window builders then work on those same
 * controllers through one shared MenuBuild. The wiring checks come last, once every builder has
 * run.
 */
#include "scenes/MenuScene.h"

#include "engine/Render.h"
#include "menu/FloatRise.h"
#include "scenes/Scenes.h"
#include "scenes/Wiring.h"
#include "scenes/menu/MenuBuild.h"
#include "scenes/menu/SettingsBuild.h"
#include "state/RUK_Text.h"

namespace scenes {

using engine::Object;

namespace {

const char* kFloatingPrefab = "Text_Flotating_Menu";

// Registers one billboard prefab for each catalogue look of kind menuModel, under the look's own
// name, and then the floating text.
void registerMenuPrefabs(engine::World& world, const Catalogue& c) {
    for (const auto& [name, look] : c.prefabs) {
        if (look.kind != PrefabLook::Kind::menuModel) continue;
        // The stored function outlives this loop, so it captures its own copies of the look and
        // the name.
        PrefabLook l = look;
        std::string prefab = name;
        world.registerPrefab(prefab, [l, prefab](engine::World& w) -> Object& {
            Object& o = w.create(prefab);
            auto& bb = o.add<engine::Billboard>();
            bb.sprite = l.sprite;
            // The look's scale multiplies a base height of 1.6, so a scale of 1.5 gives 2.4.
            bb.height = 1.6f * l.scale;
            bb.color = {l.tint[0], l.tint[1], l.tint[2], l.tint[3]};
            return o;
        });
    }
    world.registerPrefab(kFloatingPrefab, [](engine::World& w) -> Object& {
        Object& o = w.create(kFloatingPrefab);
        o.rect.sizeDelta = {1000, 110};
        auto& plate = o.add<engine::Image>();
        plate.sprite = "panel";
        plate.color = {0.05f, 0.04f, 0.08f, 0.8f};
        // Lets presses through to whatever lies under the floating text.
        plate.raycastTarget = false;
        auto& shade = o.add<engine::Label>();
        shade.fontSize = 50;
        shade.bold = true;
        shade.color = {0.03f, 0.02f, 0.06f, 0.85f};
        Object& faceObj = w.create("face", &o);
        faceObj.rect.sizeDelta = {1000, 110};
        // The light label sits 3 left and 3 along y from the dark one, whose edge then shows as a
        // shadow. Both need the same font size and weight to line up.
        faceObj.setLocalPosition({-3, 3, 0});
        auto& face = faceObj.add<engine::Label>();
        face.fontSize = 50;
        face.bold = true;
        auto& anim = o.add<engine::Animator>(std::vector<std::string>{"RISE"}, "");
        auto& t = o.add<RUK_Text>();
        t.meshText = &face;
        t.myAnim = &anim;
        t.anims = {"RISE"};
        // The hash must be of the same name that the animator and anims hold, so a renamed state
        // has to change in all three places.
        t.indexAnim = engine::Animator::stringToHash("RISE");
        auto& rise = o.add<FloatRise>();
        rise.face = &face;
        rise.shade = &shade;
        rise.plate = &plate;
        return o;
    });
}

void buildMenu(engine::World& w, const Catalogue& c) {
    buildGameMaster(w, c);
    const ::MenuSettings& s = c.settings.menu;
    const ServicesSettings& services = c.settings.services;
    const menu::MenuLayout layout;

    Object& menuObj = w.create("Menu");
    auto& menu = menuObj.add<RUK_Menu>();
    auto& ui = menuObj.add<RUK_UIMenu>();
    auto& words = menuObj.add<MenuCaptions>();
    Object& accountObj = w.create("GoogleAccount");
    auto& account = accountObj.add<RUK_GoogleAccount>();
    menu::MenuBuild b{w, c, s, layout, menu, ui, account, words};

    // The menu and the account point at each other, so both must exist before either is filled in.
    menu.uiMenu = &ui;
    menu.googleAccount = &account;
    menu.charSelectClip = s.charSelectClip;
    menu.shopClip = s.shopClip;
    menu.clicClip = s.clicClip;
    menu.clicClipDenegate = s.clicClipDenegate;
    menu.startClip = s.startClip;
    menu.coinsClip = s.coinsClip;
    menu.itemClip = s.itemClip;
    menu.artifactClip = s.artifactClip;
    menu.tips = s.tips;
    // The same constant registers the prefab, so the name the menu holds matches it.
    menu.textFlotatingObject = kFloatingPrefab;
    menu.textFlotatingPos = layout.textFlotatingPos;
    menu.storePageAddress = services.storePageAddress;
    menu.bonusCode = services.bonusCode;
    account.menu = &menu;
    account.empty = layout.avatarEmpty;
    account.logButton = layout.logButton;
    account.logOutButton = layout.logOutButton;
    account.leaderboardId = services.leaderboardId;
    account.achievementIds = services.achievementId;
    ui.rollImages = s.rollImages;
    ui.epicityColor = s.epicityColor;
    ui.epicityColorStronght = s.epicityColorStronght;
    ui.levelsEpicityColor = s.levelsEpicityColor;

    menu::buildMainScreen(b);
    menu::buildCharWindow(b);
    menu::buildShopWindow(b);
    menu::buildInventoryWindow(b);
    // This canvas is kept in ui and also carries the settings window built further down.
    Object& frames = canvas(w, "canvasFrames", 20);
    ui.canvasFrames = frames.get<engine::Canvas>();
    menu::buildLevelWindow(b);
    menu::buildArtifactWindow(b);
    menu::buildInfoWindow(b);
    menu::buildAdsWindow(b);
    menu::buildAccountWindow(b);
    menu::buildServiceScreens(b);
    menu::buildItemWonWindow(b);
    menu::buildRateWindow(b);
    menu::buildStartWindow(b);
    // The menu's sound source and click clip are read here, so they must be set by this point. The
    // language callback holds a reference to the menu and uses its own language button method.
    buildSettingsWindow(w, frames, {menu.sourceMenu, menu.clicClip, [&menu](int language) {
                                        menu.setLanguageButton(language);
                                    }});
    menu::buildLanguageWindow(b);
    menu::buildQuitQuestion(b);
    menu::buildLoadingPanel(b);
    menu::buildQuestionWindow(b);
    menu::joinBackButton(b);

    checkWiring("RUK_Menu", menu, &w);
    checkWiring("RUK_UIMenu", ui, &w);
}

}  // namespace

// The scene function keeps a pointer to the catalogue and reads it whenever the scene is built, so
// the catalogue must outlive the world. The model prefabs do not depend on this, as they hold
// copies.
void registerMenuScene(engine::World& world, const Catalogue& catalogue) {
    const Catalogue* c = &catalogue;
    registerMenuPrefabs(world, catalogue);
    world.registerScene("MENU", [c](engine::World& w) { buildMenu(w, *c); });
}

}  // namespace scenes
