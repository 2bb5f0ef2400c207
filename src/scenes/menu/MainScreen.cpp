// The main screen (canvasHUD): coins and gems, the account, info and free-coins buttons, the
// party's three places with the removal prompt, the roster, and the bottom bar with the fight
// button. The party's models stand in the world behind it, seen by the menu camera.
#include <fmt/format.h>

#include "engine/Camera.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/Sound.h"
#include "menu/LastParty.h"
#include "menu/SettingsWindow.h"
#include "scenes/menu/MenuBuild.h"
#include "state/Names.h"

namespace scenes::menu {

using engine::Object;
using engine::Vec2;

namespace {

// Builds the world scene first and then the canvas in front of it. The two meet at the party's
// places: kSlotX positions both the spawn points in the world and the touch areas on the canvas,
// so a model appears inside the area that answers for it. Presses go to RUK_Menu, to
// RUK_GoogleAccount for ranking and achievements, or to the component that owns the action. Lists
// are filled in index order, by place for the party and by catalogue entry for the roster, and
// code using them must keep to that order.
constexpr int kRosterColumns = 4;
// In canvas units, not world units: buildStage divides them by perUnit, while the slot buttons use
// them as they are. Steps of 340 leave 40 units between buttons 300 wide.
constexpr float kSlotX[3] = {-340, 0, 340};

// Sets up what stands behind the canvas. Depth runs away from the camera at z = -10: particles at
// -1, the party at 0, the meadow at 5. The view is orthographic, so depth decides what covers what
// and not how large it looks.
void buildStage(MenuBuild& b) {
    engine::World& w = b.w;
    Object& cam = w.create("Main Camera");
    // Kept at x = 0, y = 0: the conversion from canvas to world units below assumes that the
    // centre of the view is the centre of the canvas.
    cam.setPosition({0, 0, -10});
    auto& camera = cam.add<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = b.layout.cameraSize;
    camera.background = {0.08f, 0.07f, 0.12f, 1};
    b.ui.myCam = &camera;
    auto& source = cam.add<engine::SoundSource>();
    b.menu.sourceMenu = &source;
    // The music has a source of its own, apart from the camera's, which is given to the menu
    // without a clip.
    Object& musicObj = w.create("Music");
    auto& music = musicObj.add<engine::SoundSource>();
    music.clip = b.s.music;
    music.loop = true;
    music.playOnStart = true;
    music.music = true;

    // The party stands on a meadow.
    Object& backdrop = w.create("backdrop");
    backdrop.setPosition({0, -0.1f, 5});
    auto& bd = backdrop.add<engine::Billboard>();
    bd.sprite = "map_meadows";
    bd.height = 5.0f;
    bd.color = {0.7f, 0.7f, 0.78f, 1};

    // Canvas units at 1080x1920 meet world units at 1920 / (2 x cameraSize) pixels each.
    const float perUnit = 1920 / (2 * b.layout.cameraSize);
    for (int i = 0; i < 3; ++i) {
        Object& spawn = w.create(fmt::format("transformSpawn_{}", i));
        // The slot button is centred at 450 and 420 high, so its lower edge is at 240; a height of
        // 260 puts the spawn point just inside it.
        spawn.setPosition({kSlotX[i] / perUnit, 260 / perUnit, 0});
        b.menu.transformSpawn.push_back(&spawn);
        Object& fx = w.create(fmt::format("appearsParticle_{}", i));
        fx.setPosition({kSlotX[i] / perUnit, 300 / perUnit, -1});
        auto& ps = fx.add<engine::ParticleSystem>();
        ps.color = {1, 0.85f, 0.35f, 1};
        ps.rate = 80;
        ps.speed = 1.6f;
        ps.size = 0.2f;
        b.menu.appearsParticle.push_back(&ps);
    }
}

}  // namespace

// Calls buildStage first, then fills canvasHUD from the top bar down. Later pieces lie over
// earlier ones, which is why the removal prompt is made after the party's places and the
// last-party button that it overlaps.
void buildMainScreen(MenuBuild& b) {
    engine::World& w = b.w;
    RUK_UIMenu& ui = b.ui;
    RUK_Menu& m = b.menu;
    buildStage(b);

    Object& hud = canvas(w, "canvasHUD", 0);
    ui.canvasHUD = hud.get<engine::Canvas>();

    // Top bar: coins, gems; account, info and free coins.
    Rect top{{0.5f, 1}, {0.5f, 1}, {0, -70}, {1080, 140}};
    Object& bar = image(w, "topBar", &hud, top, "panel", {0.16f, 0.14f, 0.22f, 0.95f}).object();
    image(w, "coinIcon", &bar, centred({-490, 0}, {84, 84}), b.s.coin).preserveAspect = true;
    ui.menuTextGold = &b.text("menuTextGold", &bar, centred({-355, 0}, {170, 90}), 52,
                              {1, 0.9f, 0.4f, 1}, engine::TextAnchor::MiddleLeft);
    image(w, "gemIcon", &bar, centred({-232, 0}, {80, 80}), b.s.gem).preserveAspect = true;
    ui.menuTextGem = &b.text("menuTextGem", &bar, centred({-120, 0}, {130, 90}), 52,
                             {0.6f, 0.9f, 1, 1}, engine::TextAnchor::MiddleLeft);
    // The settings window is looked up at the moment of the press, so it may be built after this
    // screen. If there is none, the press does nothing.
    auto& settings = b.action("openSettings", &bar, centred({15, 0}, {124, 124}), [&w] {
        if (auto* s = w.findComponent<SettingsWindow>()) s->open();
    });
    image(w, "openSettings_icon", &settings.object(), fill(22), "gear").raycastTarget = false;
    auto& acc =
        b.action("openAccount", &bar, centred({150, 0}, {110, 110}), [&m] { m.openAccount(); });
    ui.imageAccount = &image(w, "imageAccount", &acc.object(), fill(10), b.layout.avatarEmpty);
    ui.imageAccount->raycastTarget = false;
    auto& info = b.action("openInfo", &bar, centred({280, 0}, {110, 110}), [&m] { m.openInfo(); });
    b.text("openInfo_i", &info.object(), fill(), 64).text = "i";
    auto& ads = b.action(
        "openADS", &bar, centred({445, 0}, {160, 110}), [&m] { m.openADS(); }, "button_green");
    image(w, "openADS_coin", &ads.object(), centred({-42, 0}, {54, 54}), b.s.coin).raycastTarget =
        false;
    b.text("openADS_plus", &ads.object(), centred({24, 0}, {90, 90}), 40).text = "+10";

    // Results of the last battle, and the party's three places.
    b.text("Text_Info_Battle", &hud, centred({-150, 720}, {700, 90}), 44).text = names::kGameTitle;
    // Beside the party's places, under the removal prompt that may cover it.
    auto& lastParty = hud.add<LastParty>();
    lastParty.menu = &m;
    // The left edge, 360 - 150 = 210, stays clear of the title, which ends at -150 + 350 = 200.
    // The press holds a reference to the component on hud, so that component must live as long as
    // the button.
    lastParty.button = &b.action("fillLastParty", &hud, centred({360, 724}, {300, 124}),
                                 [&lastParty] { lastParty.fillLastParty(); });
    b.caption("fillLastParty_text", &lastParty.button->object(), fill(8), "LAST_PARTY", 38);
    b.markWhenDisabled(*lastParty.button);
    for (int i = 0; i < 3; ++i) {
        auto& slot = b.action(
            fmt::format("selectCharToRemove_{}", i), &hud, centred({kSlotX[i], 450}, {300, 420}),
            [&m, i] { m.selectCharToRemove(i); }, "panel");
        // Almost transparent, because the party's models stand in the world behind the canvas and
        // have to show through.
        slot.object().get<engine::Image>()->color = {1, 1, 1, 0.12f};
    }
    ui.frameHudRemove = &image(w, "frameHudRemove", &hud, centred({0, 725}, {1000, 150}),
                               "frame_window", MenuBuild::kPanel)
                             .object();
    ui.textCharRemove = &b.text("textCharRemove", ui.frameHudRemove, centred({-215, 0}, {530, 130}),
                                36, MenuBuild::kText);
    // Yes spans x from 70 to 270 and No from 280 to 490, so 10 units separate removing the hero
    // from keeping it.
    auto& yes = b.action(
        "removeCharToList", ui.frameHudRemove, centred({170, 0}, {200, 100}),
        [&m] { m.removeCharToList(); }, "button_red");
    ui.yesRemove = &b.text("yesRemove", &yes.object(), fill(), 34);
    // No keeps the hero: the prompt closes as a second touch on the slot would close it.
    auto& no = b.action("noRemoveButton", ui.frameHudRemove, centred({385, 0}, {210, 100}),
                        [&ui] { ui.frameHudRemove->setActive(false); });
    ui.noRemove = &b.text("noRemove", &no.object(), fill(), 34);
    ui.frameHudRemove->setActive(false);

    // The roster: one button per catalogue hero, four to a row.
    size_t heroes = b.c.charList.size();
    for (size_t n = 0; n < heroes; ++n) {
        // Entry 5 has column 1 and row 1: x = -405 + 270 = -135 and y = 90 - 275 = -185. The outer
        // columns reach 405 + 120 = 525, inside the 540 that is half of the 1080 wide layout.
        float x = -405.0f + 270 * float(n % kRosterColumns);
        float y = 90.0f - 275 * float(n / kRosterColumns);
        std::string k = std::to_string(n);
        Object& cell = image(w, "menuTriggerChar_" + k, &hud, centred({x, y}, {240, 262}), "panel",
                             {0.2f, 0.18f, 0.27f, 1})
                           .object();
        ui.menuTriggerChar.push_back(&cell);
        auto& frame = image(w, "menuImageFrame_" + k, &cell, fill(), "frame_common");
        // Every picture laid on the cell lets touches through, the lock included, so a touch on a
        // locked hero still lands on the cell.
        frame.raycastTarget = false;
        ui.menuImageFrame.push_back(&frame);
        auto& avatar = image(w, "menuImageAvatar_" + k, &cell, centred({0, 12}, {184, 184}));
        avatar.raycastTarget = false;
        avatar.preserveAspect = true;
        ui.menuImageAvatar.push_back(&avatar);
        auto& roll = image(w, "menuImageRoll_" + k, &cell, centred({-80, -90}, {60, 60}));
        roll.raycastTarget = false;
        ui.menuImageRoll.push_back(&roll);
        auto& skill =
            image(w, "menuImageSkill_" + k, &cell, centred({82, 92}, {60, 60}), "crystal");
        skill.raycastTarget = false;
        // Only the image is switched off, not its object, so setting enabled again is enough to
        // show it.
        skill.enabled = false;
        ui.menuImageSkill.push_back(&skill);
        auto& lock =
            image(w, "menuFrameLocked_" + k, &cell, fill(4), "panel", {0.04f, 0.03f, 0.07f, 0.62f});
        lock.raycastTarget = false;
        auto& lockIcon = image(w, "menuFrameLocked_icon_" + k, &lock.object(),
                               centred({76, -86}, {64, 64}), "lock");
        lockIcon.raycastTarget = false;
        // The lock icon is a child of the dark veil, so hiding this one object removes both. It is
        // left active here, so a hero looks locked until the veil is hidden.
        ui.menuFrameLocked.push_back(&lock.object());
    }

    // Bottom bar: shop, inventory, artifacts, leaderboard, achievements; exit and fight.
    Rect bottom{{0.5f, 0}, {0.5f, 0}, {0, 150}, {1080, 300}};
    Object& foot =
        image(w, "bottomBar", &hud, bottom, "panel", {0.16f, 0.14f, 0.22f, 0.95f}).object();
    // One entry of the bottom bar. op names the button and also starts the names of its icon and
    // caption, so it must be unique on the screen; key is the caption's key.
    struct Icon {
        const char* op;
        const char* sprite;
        const char* key;
        std::function<void()> f;
    };
    RUK_GoogleAccount& a = b.account;
    // The array is gone once the function returns, but the actions refer to the menu and the
    // account, not to the array, so the buttons can keep them.
    Icon icons[5] = {
        {"openShop", "coin", "N8", [&m] { m.openShop(); }},
        {"openInventory", "item_health_potion", "M4", [&m] { m.openInventory(); }},
        {"openArtifact", "item_iron_ring", "MENU_ARTIFACTS", [&m] { m.openArtifact(); }},
        {"showLadderboard", "crystal", "MENU_RANKING", [&a] { a.showLadderboard(); }},
        {"showAchieves", "item_ancient_crown", "MENU_ACHIEVEMENTS_SHORT", [&a] { a.showAchieves(); }}};
    for (int i = 0; i < 5; ++i) {
        // Five buttons 206 wide on a step of 216 run from -432 to 432 and end at 535, just inside
        // the bar's half width of 540.
        auto& btn =
            b.action(icons[i].op, &foot, centred({-432.0f + 216 * i, 62}, {206, 150}), icons[i].f);
        auto& img = image(w, std::string(icons[i].op) + "_icon", &btn.object(),
                          centred({0, 22}, {74, 74}), icons[i].sprite);
        img.preserveAspect = true;
        img.raycastTarget = false;
        b.caption(std::string(icons[i].op) + "_caption", &btn.object(),
                  centred({0, -44}, {200, 56}), icons[i].key, 25);
        b.markWhenDisabled(btn);
    }
    auto& leave = b.action(
        "exitApp", &foot, centred({-370, -80}, {300, 110}), [&m] { m.exitApp(); }, "button_red");
    ui.textExitBattle = &b.text("textExitBattle", &leave.object(), fill(), 44);
    auto& fightBtn = b.action(
        "fight", &foot, centred({170, -80}, {660, 110}), [&m] { m.fight(); }, "button_green");
    // The button's Image is kept along with its label, so the look of the fight button can be
    // changed after the build.
    ui.imageFight = fightBtn.object().get<engine::Image>();
    ui.textFightBattle = &b.text("textFightBattle", &fightBtn.object(), fill(), 54);
}

}  // namespace scenes::menu
