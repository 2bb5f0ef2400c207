#pragma once
// What the menu's window builders share: the scene being built, its settings and components,
// and the few shapes every window uses (a caption, a button named after its operation, a
// window over a dimmed screen that takes every touch, a label for rich-text sizes).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/World.h"
#include "menu/MenuCaptions.h"
#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "scenes/UiBuild.h"
#include "services/RUK_GoogleAccount.h"
#include "state/catalogue/Catalogue.h"

namespace scenes::menu {

// Where the menu's scene places things that are not content settings: the floating texts'
// position, the spell panel's place per spell slot, the camera's configured half-height, the
// account button's pictures.
struct MenuLayout {
    engine::Vec3 textFlotatingPos{0, 180, 0};
    std::vector<engine::Vec2> canvasSpellPos{{0, -330}, {0, -330}, {0, -330}};
    // Half the view's height in world units; screens twice as high as wide or more use 5.75.
    float cameraSize = 5.1f;
    std::string logButton = "button_green";
    std::string logOutButton = "button_red";
    std::string avatarEmpty = "avatar_empty";
};

struct Window {
    engine::Object* root = nullptr;   // the field's object: shown and hidden
    engine::Object* panel = nullptr;  // the visible frame inside it
};

struct MenuBuild {
    engine::World& w;
    const Catalogue& c;
    const ::MenuSettings& s;
    const MenuLayout& layout;
    RUK_Menu& menu;
    RUK_UIMenu& ui;
    RUK_GoogleAccount& account;
    MenuCaptions& words;

    static constexpr engine::Color kText{0.96f, 0.94f, 0.88f, 1};
    static constexpr engine::Color kDim{0.78f, 0.78f, 0.84f, 1};
    static constexpr engine::Color kPanel{1, 1, 1, 1};

    engine::Label& text(const std::string& name, engine::Object* parent, const Rect& r, int size,
                        engine::Color color = kText,
                        engine::TextAnchor a = engine::TextAnchor::MiddleCenter);
    // A label whose text is the word of `key`, kept in the chosen language.
    engine::Label& caption(const std::string& name, engine::Object* parent, const Rect& r,
                           const std::string& key, int size, engine::Color color = kText);
    // A label whose texts carry "<size=180>": a large font drawn scaled to `base`, so the tagged
    // part comes out 1.8 times the rest. The rectangle is given at its drawn size.
    engine::Label& sized(const std::string& name, engine::Object* parent, Rect r, float base,
                         engine::Color color = kText,
                         engine::TextAnchor a = engine::TextAnchor::MiddleCenter);
    // A button named after its operation (and argument).
    engine::Button& action(const std::string& name, engine::Object* parent, const Rect& r,
                           std::function<void()> f, const std::string& sprite = "button");
    // A window: a dimmed full-screen root that takes every touch, with its frame in the middle.
    // The root carries the animator (OPEN, CLOSE and any `extra` states) and starts hidden.
    Window window(const std::string& name, engine::Object* parent, engine::Vec2 size,
                  engine::Vec2 position, engine::Animator** anim,
                  std::vector<std::string> extra = {});
    // Adds the lock that shows while `b` cannot be pressed.
    void markWhenDisabled(engine::Button& b);
    // The round close button at a window's top right corner.
    engine::Button& closeButton(const std::string& name, engine::Object* panel,
                                std::function<void()> f);
};

void buildMainScreen(MenuBuild& b);
void buildStartWindow(MenuBuild& b);
void buildLanguageWindow(MenuBuild& b);
void buildRateWindow(MenuBuild& b);
void buildItemWonWindow(MenuBuild& b);
void buildCharWindow(MenuBuild& b);
void buildLevelWindow(MenuBuild& b);
// Which levels each map section holds, and a locked level's reason, over the level window's
// buttons (`container` holds them).
void buildLevelSections(MenuBuild& b, engine::Object& container, engine::Object& panel);
void buildShopWindow(MenuBuild& b);
void buildInventoryWindow(MenuBuild& b);
void buildArtifactWindow(MenuBuild& b);
void buildInfoWindow(MenuBuild& b);
void buildAdsWindow(MenuBuild& b);
void buildAccountWindow(MenuBuild& b);
void buildLoadingPanel(MenuBuild& b);
// The questions before recruiting and throwing away, and the new hero's greeting; after the
// windows whose buttons ask.
void buildQuestionWindow(MenuBuild& b);
// The "quit?" question of the back button on the bare menu.
void buildQuitQuestion(MenuBuild& b);
// Every window joins the back button, with what its own close button does (after the builders).
void joinBackButton(MenuBuild& b);
// The local games service's achievement list, leaderboard and unlock notice.
void buildServiceScreens(MenuBuild& b);

}  // namespace scenes::menu
