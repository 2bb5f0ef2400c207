// The info window (infoFrame) with the bonus code field, the rewarded-video window (frameAds)
// and the account window (accountFrame).
#include "scenes/menu/MenuBuild.h"

namespace scenes::menu {

using engine::Object;

// Builds three separate windows on one pattern: b.window makes the root and panel under
// canvasFrames and fills in the animator, the root is kept in RUK_UIMenu, and the controls are
// hung on the panel. canvasFrames must therefore exist before any of the three runs. Presses go to
// RUK_Menu, except signing in, which goes to RUK_GoogleAccount. Captions get their key here, while
// plain text labels are only stored and get their words later.
void buildInfoWindow(MenuBuild& b) {
    engine::World& w = b.w;
    RUK_UIMenu& ui = b.ui;
    RUK_Menu& m = b.menu;
    Window win =
        b.window("infoFrame", &ui.canvasFrames->object(), {900, 760}, {0, 0}, &ui.infoAnimator);
    ui.infoFrame = win.root;
    image(w, "infoFrame_logo", win.panel, centred({0, 220}, {600, 300}), "title_logo")
        .preserveAspect = true;
    b.caption("infoFrame_code", win.panel, centred({0, 22}, {780, 90}), "MENU_CODE", 36,
              MenuBuild::kDim);
    Object& field = image(w, "fieldCode", win.panel, centred({0, -80}, {560, 100}), "panel",
                          {0.95f, 0.95f, 0.92f, 1})
                        .object();
    // The input field sits on the same object as its background picture, so the touch size is set
    // on that Image.
    field.get<engine::Image>()->touchSize = {kTouch, kTouch};
    ui.fieldCode = &field.add<engine::InputField>();
    ui.fieldCode->characterLimit = 12;
    // The window gets no corner close button: this one closes it, through the same closeInfo()
    // that joinBackButton joins to the back button.
    auto& ok = b.action(
        "closeInfo", win.panel, centred({0, -250}, {400, 120}), [&m] { m.closeInfo(); },
        "button_green");
    b.caption("closeInfo_text", &ok.object(), fill(), "J7", 46);
}

void buildAdsWindow(MenuBuild& b) {
    engine::World& w = b.w;
    RUK_UIMenu& ui = b.ui;
    RUK_Menu& m = b.menu;
    Window win =
        b.window("frameAds", &ui.canvasFrames->object(), {900, 760}, {0, 0}, &ui.adsAnimator);
    ui.frameAds = win.root;
    b.closeButton("closeADS", win.panel, [&m] { m.closeADS(); });
    ui.adsCoinsText = &b.text("adsCoinsText", win.panel, centred({0, 270}, {700, 90}), 56);
    image(w, "frameAds_coin", win.panel, centred({0, 110}, {170, 170}), b.s.coin).preserveAspect =
        true;
    ui.adsCoinsInfo =
        &b.text("adsCoinsInfo", win.panel, centred({0, -70}, {800, 150}), 40, MenuBuild::kDim);
    auto& play = b.action(
        "ShowRewardedAd", win.panel, centred({0, -250}, {440, 120}), [&m] { m.ShowRewardedAd(); },
        "button_green");
    // The button itself is kept as well as its label, so that it can be locked and unlocked after
    // the build.
    ui.adsButton = &play;
    ui.adsCoinsButton = &b.text("adsCoinsButton", &play.object(), fill(), 46);
    // No video loaded yet: the button is locked.
    b.markWhenDisabled(play);
}

void buildAccountWindow(MenuBuild& b) {
    RUK_UIMenu& ui = b.ui;
    RUK_Menu& m = b.menu;
    RUK_GoogleAccount& a = b.account;
    Window win = b.window("accountFrame", &ui.canvasFrames->object(), {900, 700}, {0, 0},
                          &ui.accountAnimator);
    ui.accountFrame = win.root;
    b.closeButton("closeAccount", win.panel, [&m] { m.closeAccount(); });
    ui.googleInfo = &b.text("googleInfo", win.panel, centred({0, 120}, {780, 260}), 42);
    auto& sign = b.action(
        "signSystem", win.panel, centred({0, -180}, {480, 130}), [&a] { a.signSystem(); },
        b.layout.logButton);
    // What is kept is the button's Image, not the Button, so its picture can be changed later
    // along with the label below.
    ui.buttonAccount = sign.object().get<engine::Image>();
    ui.textButtonAccount = &b.text("textButtonAccount", &sign.object(), fill(), 46);
}

}  // namespace scenes::menu
