// The settings window (settingsFrame): the volumes and mute, reduced motion, the language, the
// text size and frame cap, the battle's aids and speed, the first battle's guide once more, each
// a button at least a thumb wide.
#include "scenes/menu/SettingsBuild.h"

#include <fmt/format.h>

#include "scenes/UiBuild.h"

namespace scenes {

using engine::Object;

SettingsWindow& buildSettingsWindow(engine::World& w, Object& parent, SettingsHooks hooks) {
    auto& dim = image(w, "settingsFrame", &parent, fill(), "", {0.02f, 0.02f, 0.05f, 0.6f});
    Object& root = dim.object();
    auto& s = root.add<SettingsWindow>();
    s.window = &root;
    s.animator = &root.add<engine::Animator>(std::vector<std::string>{"OPEN", "CLOSE"}, "");
    s.source = hooks.source;
    s.clicClip = hooks.clicClip;
    s.chooseLanguage = std::move(hooks.chooseLanguage);
    Object& panel =
        image(w, "settingsFrame_panel", &root, centred({0, 0}, {1000, 1700}), "frame_window")
            .object();
    SettingsWindow* sw = &s;

    s.title = &caption(w, "settingsTitle", &panel, centred({-60, 760}, {700, 100}), 56);
    auto& x = action(
        w, "closeSettingsX", &panel, centred({420, 770}, {124, 124}), [sw] { sw->close(); },
        "button_red");
    label(w, "closeSettingsX_text", &x.object(), fill(), "X", 56, kText);

    // A volume: down, the value, up.
    auto volume = [&](const char* name, float y, engine::Label*& text, std::function<void(int)> f) {
        auto& down = action(w, fmt::format("{}Down", name), &panel, centred({-400, y}, {124, 124}),
                            [f] { f(-1); });
        label(w, fmt::format("{}Down_text", name), &down.object(), fill(), "-", 64, kText);
        text = &caption(w, fmt::format("{}Text", name), &panel, centred({0, y}, {640, 110}), 40);
        auto& up = action(w, fmt::format("{}Up", name), &panel, centred({400, y}, {124, 124}),
                          [f] { f(1); });
        label(w, fmt::format("{}Up_text", name), &up.object(), fill(), "+", 64, kText);
    };
    volume("settingsMusic", 615, s.musicText, [sw](int k) { sw->music(k); });
    volume("settingsSound", 475, s.soundText, [sw](int k) { sw->sound(k); });

    // Two buttons to a row; the label inside each says what it does and how it stands.
    auto half = [&](const std::string& name, float x0, float y, std::function<void()> f,
                    const std::string& sprite = "button") -> engine::Label& {
        auto& b = action(w, name, &panel, centred({x0, y}, {460, 124}), std::move(f), sprite);
        return caption(w, name + "_text", &b.object(), fill(12), 34);
    };
    s.muteText = &half("settingsMute", -240, 335, [sw] { sw->toggleMute(); });
    s.motionText = &half("settingsMotion", 240, 335, [sw] { sw->toggleMotion(); });

    // Each language in its own words (set by the window); a frame shows the chosen one.
    for (int i = 0; i < 2; ++i) {
        const float x0 = i == 0 ? -240.0f : 240.0f;
        auto& mark = image(w, fmt::format("settingsLanguageMark_{}", i), &panel,
                           centred({x0, 195}, {484, 148}), "tile_selected");
        mark.raycastTarget = false;
        s.languageMarks.push_back(&mark.object());
        s.languageTexts.push_back(&half(
            fmt::format("settingsLanguage_{}", i), x0, 195, [sw, i] { sw->setLanguage(i); },
            "button_green"));
    }
    s.textSizeText = &half("settingsTextSize", -240, 55, [sw] { sw->nextTextSize(); });
    s.frameCapText = &half("settingsFrameCap", 240, 55, [sw] { sw->nextFrameCap(); });

    // The battle's aids and speed, as the pause window has them.
    const char* aids[4] = {"settingsForecast", "settingsDanger", "settingsTurnOrder",
                           "settingsLog"};
    for (int i = 0; i < 4; ++i)
        s.aidTexts.push_back(&half(aids[i], i % 2 == 0 ? -240.0f : 240.0f,
                                   -105.0f - 140 * float(i / 2), [sw, i] { sw->flipAid(i); }));
    auto& speed = action(w, "settingsSpeed", &panel, centred({0, -385}, {940, 124}),
                         [sw] { sw->nextSpeed(); });
    s.speedText = &caption(w, "settingsSpeed_text", &speed.object(), fill(12), 34);
    auto& guide = action(w, "settingsGuide", &panel, centred({0, -525}, {940, 124}),
                         [sw] { sw->toggleGuide(); });
    s.guideText = &caption(w, "settingsGuide_text", &guide.object(), fill(12), 34);

    auto& done = action(
        w, "closeSettings", &panel, centred({0, -700}, {420, 130}), [sw] { sw->close(); },
        "button_green");
    s.closeText = &caption(w, "closeSettings_text", &done.object(), fill(), 44);

    root.setActive(false);
    w.back.join(root, [sw] { sw->close(); });
    return s;
}

}  // namespace scenes
