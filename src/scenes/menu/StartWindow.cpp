// The start window (frameStart) that covers the menu when the scene opens, and the language
// window (frameLanguage) that a first start shows before anything else.
#include "scenes/menu/MenuBuild.h"

namespace scenes::menu {

using engine::Object;

// The button's own object becomes frameStart and carries the Animator, with the logo and the text
// as its children, so the window moves and hides as one piece.
void buildStartWindow(MenuBuild& b) {
    RUK_UIMenu& ui = b.ui;
    // The handlers capture the menu object by reference, so it must outlive the buttons; the
    // MenuBuild itself may be gone by then.
    RUK_Menu& m = b.menu;
    Object& frames = b.ui.canvasFrames->object();
    // The whole window is its button: a touch anywhere dismisses it.
    auto& start = b.action(
        "closeStartHUD", &frames, fill(), [&m] { m.closeStartHUD(); }, "");
    start.object().get<engine::Image>()->color = {0.06f, 0.05f, 0.1f, 1};
    ui.frameStart = &start.object();
    ui.startAnimator =
        &start.object().add<engine::Animator>(std::vector<std::string>{"SLIDE_R"}, "");
    auto& logo =
        image(b.w, "startLogo", ui.frameStart, centred({0, 250}, {900, 600}), "title_logo");
    logo.preserveAspect = true;
    // With the logo out of touch detection, a touch on it still reaches the button that fills the
    // window.
    logo.raycastTarget = false;
    ui.textStartApp = &b.text("textStartApp", ui.frameStart, centred({0, -380}, {900, 120}), 64);
}

// Takes its texts straight from the word list in both languages, because no current language can
// be relied on yet.
void buildLanguageWindow(MenuBuild& b) {
    RUK_Menu& m = b.menu;
    Window win =
        b.window("frameLanguage", &b.ui.canvasFrames->object(), {860, 620}, {0, 0}, nullptr);
    b.ui.frameLanguage = win.root;
    // Shown before a language is chosen: each language is offered in its own words.
    auto wordIn = [&](const char* key, Language lang) {
        // The first entry with the key wins, any language but es reads the English word, and a key
        // that is not in the list gives "empty".
        for (const RUK_Words& word : b.c.wordsList)
            if (word.name == key) return lang == Language::es ? word.es : word.en;
        return std::string("empty");
    };
    b.text("frameLanguage_title", win.panel, centred({0, 200}, {760, 120}), 50).text =
        wordIn("TXT_LANGUAGE", Language::en) + " / " + wordIn("TXT_LANGUAGE", Language::es);
    // The order is a contract with setLanguageButton: index 0 is English and index 1 is Spanish,
    // and the same index picks both the label and the argument passed.
    const std::string names[2] = {wordIn("TXT_LANGUAGE_NAME", Language::en),
                                  wordIn("TXT_LANGUAGE_NAME", Language::es)};
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value, since the loop variable is gone when the button is
        // pressed. The centres come out at y = 40 and -140, which leaves a gap of 50 between
        // buttons 130 high.
        auto& btn = b.action(
            "setLanguageButton_" + std::to_string(i), win.panel,
            centred({0, 40.0f - 180 * i}, {560, 130}), [&m, i] { m.setLanguageButton(i); },
            "button_green");
        b.text("setLanguageButton_text_" + std::to_string(i), &btn.object(), fill(), 54).text =
            names[i];
    }
}

void buildRateWindow(MenuBuild& b) {
    RUK_UIMenu& ui = b.ui;
    RUK_Menu& m = b.menu;
    Window win = b.window("frameRateApp", &ui.canvasFrames->object(), {860, 560}, {0, 0}, nullptr);
    ui.frameRateApp = win.root;
    ui.textRateApp = &b.text("textRateApp", win.panel, centred({0, 110}, {760, 240}), 46);
    // The two buttons mirror each other about the centre: 330 wide at x = -190 and 190, they span
    // -355 to -25 and 25 to 355.
    auto& yes = b.action(
        "rateYES", win.panel, centred({-190, -170}, {330, 120}), [&m] { m.rateYES(); },
        "button_green");
    ui.textYesRateApp = &b.text("textYesRateApp", &yes.object(), fill(), 44);
    auto& no =
        b.action("rateNo", win.panel, centred({190, -170}, {330, 120}), [&m] { m.rateNo(); });
    ui.textNoRateApp = &b.text("textNoRateApp", &no.object(), fill(), 44);
}

void buildItemWonWindow(MenuBuild& b) {
    RUK_UIMenu& ui = b.ui;
    RUK_Menu& m = b.menu;
    // Unlike the language and rate windows, this one passes a place for an animator,
    // ui.animItemWon, instead of nullptr.
    Window win =
        b.window("frameItemWon", &ui.canvasFrames->object(), {860, 760}, {0, 0}, &ui.animItemWon);
    ui.frameItemWon = win.root;
    image(b.w, "imageItemWon_back", win.panel, centred({0, 150}, {300, 300}), "frame_epic");
    // Made without a sprite, as the prize differs each time. It shares its centre with the 300
    // square behind it, so the 240 picture leaves a rim of 30 on every side.
    ui.imageItemWon = &image(b.w, "imageItemWon", win.panel, centred({0, 150}, {240, 240}));
    ui.imageItemWon->preserveAspect = true;
    ui.textItemWon = &b.text("textItemWon", win.panel, centred({0, -100}, {780, 160}), 50);
    auto& ok = b.action(
        "closeItem", win.panel, centred({0, -270}, {400, 120}), [&m] { m.closeItem(); },
        "button_green");
    b.caption("closeItem_text", &ok.object(), fill(), "J7", 46);
}

}  // namespace scenes::menu
