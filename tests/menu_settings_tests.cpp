// The settings window [menu][settings]:
// - the language chosen in it rewords every caption of the menu at once, is the save's choice,
//   and the next start begins in it with no language window (the game binary, twice)
// - volume 0 plays nothing (the dump's `mixer` and `sounds`), mute silences both, music kept
//   playing to be heard again; the values are in the settings file and a new run starts with them
// - the battle's aids and speed are the pause window's own values, both ways
// - the guide switch shows the first battle's guide at the next level-0 battle, once: a copy
//   of the settings older than the guide's own answer never asks for it again
// - a language chosen in a battle rewords a refusal's floating text still up
// - a bigger text size grows a label inside its box, and a label that would spill shrinks back
// - the back button closes it, from the menu and from the pause window
// - with less motion a window stands at its full size at once, and a fade ends at once
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "battle/FirstBattleGuide.h"
#include "fixtures/battle/BattleWorld.h"
#include "fixtures/menu/MenuShots.h"
#include "front/render/Renderer.h"
#include "state/PlayerSettings.h"
#include "support/Script.h"

using menu_tests::MenuWorld;
using nlohmann::json;

namespace {

void back(testing_support::TestWorld& t) {
    engine::Input in;
    in.keysPressed = {"escape"};
    t.world.step(in, 1.0f / 60);
}

// The menu's catalogue with the settings window's words.
Catalogue settingsCatalogue() {
    Catalogue c = menu_tests::menuCatalogue();
    for (const char* k :
         {"SET_TITLE", "SET_MUSIC", "SET_SOUND", "SET_MUTE", "SET_MOTION", "SET_TEXT", "SET_FRAMES",
          "SET_FRAMES_NONE", "B14", "B15", "B16", "B17", "B18", "B19", "B20"})
        c.wordsList.push_back({k, std::string("en ") + k, std::string("es ") + k});
    return c;
}

std::string text(engine::World& w, const std::string& name) {
    return w.findAny(name)->get<engine::Label>()->text;
}

}  // namespace

#ifdef TRIAD_BIN
TEST(MenuSettings, LanguageRewordsEveryCaptionAtOnceAndTheNextStartBeginsInIt) {
    testing_support::TempDir dir;
    auto run = [&](const std::string& script) {
        std::ofstream(dir.file("script.txt")) << script;
        return testing_support::runGame("--headless --script '" + dir.file("script.txt") +
                                        "' --data-dir '" + dir.path() + "'");
    };
    const auto first = run(
        "wait 4.5\nclick setLanguageButton_0\nclick closeStartHUD\nwait 1.5\nclick openSettings\n"
        "frames 1\ndump\nclick settingsLanguage_1\ndump\n");
    ASSERT_EQ(first.rc, 0);
    const auto d = first.dumps();
    ASSERT_EQ(d.size(), 2u);
    // Every word whose languages differ, by its English text.
    std::ifstream in(TRIAD_SOURCE_CONTENT "/words.json");
    std::map<std::string, std::string> spanishOf;
    for (const auto& w : json::parse(in))
        if (w["en"] != w["es"]) spanishOf[w["en"]] = w["es"];
    size_t english = 0, turned = 0;
    for (const auto& [name, e] : d[0]["ui"].items())
        if (e.contains("text") && spanishOf.count(e["text"].get<std::string>())) ++english;
    EXPECT_GT(english, 30u) << "the menu before, in English";
    for (const auto& [name, e] : d[1]["ui"].items()) {
        // The language buttons name each language in its own words, whichever is chosen.
        if (!e.contains("text") || name == "Text_Flotating_Menu" || name == "face" ||
            name.rfind("settingsLanguage_", 0) == 0)
            continue;
        const std::string t = e["text"];
        EXPECT_FALSE(spanishOf.count(t)) << name << " still says \"" << t << "\"";
        turned += d[0]["ui"].contains(name) && d[0]["ui"][name].value("text", "") != t;
    }
    EXPECT_GE(turned, english) << "in the frame of the press";
    EXPECT_EQ(d[1]["ui"]["textFightBattle"]["text"], "¡A luchar!");
    EXPECT_EQ(d[1]["ui"]["settingsTitle"]["text"], "Ajustes");
    EXPECT_EQ(d[1]["gameMaster"]["languageSelection"], 1);

    const auto again = run("wait 4.5\ndump\n");
    ASSERT_EQ(again.rc, 0);
    const json start = again.dumps().at(0);
    EXPECT_FALSE(start["ui"].contains("frameLanguage")) << "no language window";
    EXPECT_EQ(start["ui"]["textFightBattle"]["text"], "¡A luchar!");
    EXPECT_EQ(start["ui"]["textStartApp"]["text"], "Toca para empezar");
}
#endif

TEST(MenuSettings, VolumeZeroPlaysNothingAndTheValuesAreKept) {
    testing_support::TempDir dir;  // the data folder of two runs, one after the other
    {
        MenuWorld t(settingsCatalogue());
        t.world.platform.dataFolder = dir.path();
        t.enter();
        t.click("openSettings");
        t.seconds(0.3f);
        for (int i = 0; i < 10; ++i) t.click("settingsSoundDown");
        t.sounds();
        json d = t.script("dump\n").dumps().at(0);
        EXPECT_EQ(d["mixer"]["sound"], 0.0);
        EXPECT_EQ(d["mixer"]["music"], 1.0);
        EXPECT_EQ(text(t.world, "settingsSoundText"), "en SET_SOUND: 0%");
        t.click("settingsMotion");  // a button with a click sound
        d = t.script("dump\n").dumps().at(0);
        EXPECT_TRUE(d["sounds"].empty()) << d["sounds"];
        EXPECT_TRUE(t.sounds().empty()) << "not played";

        for (int i = 0; i < 10; ++i) t.click("settingsMusicDown");
        t.click("settingsMusicUp");
        t.click("settingsMute");
        d = t.script("dump\n").dumps().at(0);
        EXPECT_EQ(d["mixer"], json({{"musicVolume", 0.1f},
                                    {"soundVolume", 0.0},
                                    {"mute", true},
                                    {"music", 0.0},
                                    {"sound", 0.0}}));

        std::vector<std::string> warnings;
        PlayerSettings s = loadPlayerSettings(dir.path(), &warnings);
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(s.soundVolume, 0);
        EXPECT_EQ(s.musicVolume, 10);
        EXPECT_TRUE(s.mute && s.reducedMotion);
    }
    // A new run in the same folder starts with them.
    MenuWorld next(settingsCatalogue());
    next.world.platform.dataFolder = dir.path();
    next.enter();
    // (The game applies them before its first frame; here the window reads them.)
    next.click("openSettings");
    EXPECT_EQ(text(next.world, "settingsMute_text"), "en SET_MUTE: en B19");
    EXPECT_EQ(next.world.presentation.gain(true), 0);
    EXPECT_TRUE(next.world.presentation.reducedMotion);
}

TEST(MenuSettings, AidsAreThePauseWindowsOwnValues) {
    battle_tests::BattleWorld t;
    t.enter(0);
    t.click("openPause");
    t.click("openSettings");
    t.frames(20);
    t.click("settingsDanger");  // a new player has the danger zone on: the press turns it off
    t.click("settingsSpeed");
    t.frames(1);
    EXPECT_EQ(text(t.world, "aidDanger_text"), "en B15: en B20");
    EXPECT_EQ(text(t.world, "aidSpeed_text"), "en B18: ×2");
    back(t);
    t.seconds(0.3f);
    EXPECT_FALSE(t.world.findAny("settingsFrame")->activeInHierarchy());
    EXPECT_TRUE(t.world.findAny("pauseFrame")->activeInHierarchy()) << "one window per press";
    t.click("aidLog");
    t.click("openSettings");
    t.frames(1);
    EXPECT_EQ(text(t.world, "settingsLog_text"), "en B17: en B19");
    EXPECT_EQ(text(t.world, "settingsDanger_text"), "en B15: en B20");
}

TEST(MenuSettings, ALanguageChosenInABattleRewordsAFloatingTextStillUp) {
    battle_tests::BattleWorld t;
    std::ofstream(t.data.path() + "/settings.json") << R"({"guideSeen": true})";
    t.enter(0);
    t.click("MOVE");  // refused: no tile chosen
    const auto floating = t.world.findComponents<RUK_Text>();
    ASSERT_EQ(floating.size(), 1u);
    const RUK_Words* refusal = nullptr;
    for (const RUK_Words& w : t.gm().wordsList)
        if (w.name == "Q10") refusal = &w;
    ASSERT_TRUE(refusal && refusal->en != refusal->es);
    EXPECT_EQ(floating[0]->meshText->text, refusal->en);
    t.click("openPause");
    t.click("openSettings");
    t.click("settingsLanguage_1");
    ASSERT_EQ(t.world.findComponents<RUK_Text>().size(), 1u) << "still up";
    EXPECT_EQ(floating[0]->meshText->text, refusal->es);
}

TEST(MenuSettings, TheGuideSwitchShowsTheFirstBattlesGuideOnceMore) {
    battle_tests::BattleWorld t;
    std::ofstream(t.data.path() + "/settings.json") << R"({"guideSeen": true})";
    t.gm().charData[0].exp = 20;  // a game played on: level 0 shows no guide of itself
    auto guideStep = [&t] {
        return t.world.findAny("firstBattleGuide")->get<FirstBattleGuide>()->step;
    };
    // What the switch says it is: the word after its caption.
    auto switchSays = [&t] {
        const std::string s = text(t.world, "settingsGuide_text");
        return s.substr(s.rfind(": ") + 2);
    };
    auto replayAsked = [&t] { return loadPlayerSettings(t.data.path(), nullptr).guideReplay; };
    auto leave = [&t] {
        t.click("openPause");
        t.frames(20);
        t.click("askExit");
        t.click("exit");
        t.frames(1);
        ASSERT_EQ(t.world.activeScene(), "MENU");
    };
    t.enter(0);
    ASSERT_EQ(guideStep(), FirstBattleGuide::Step::Off);
    t.click("openPause");
    t.click("openSettings");
    t.frames(20);
    EXPECT_EQ(switchSays(), "en B20");
    t.click("settingsGuide");
    EXPECT_EQ(switchSays(), "en B19");
    EXPECT_TRUE(replayAsked()) << "written at once, for the next start too";
    back(t);
    t.seconds(0.3f);
    back(t);
    t.seconds(0.3f);
    leave();

    t.enter(0);
    EXPECT_EQ(guideStep(), FirstBattleGuide::Step::PickTile) << "the next level-0 battle shows it";
    t.click("guideSkip");
    EXPECT_FALSE(replayAsked()) << "answered once";
    // The pause window's switches write the run's settings, which took the request before the
    // guide answered it in the file.
    t.click("openPause");
    t.frames(20);
    t.click("aidLog");
    EXPECT_FALSE(replayAsked()) << "an older copy asks for it again";
    t.click("openSettings");
    t.frames(20);
    EXPECT_EQ(switchSays(), "en B20") << "as the guide left it";
    back(t);
    t.seconds(0.3f);
    back(t);
    t.seconds(0.3f);
    leave();
    t.enter(0);
    EXPECT_EQ(guideStep(), FirstBattleGuide::Step::Off);
}

TEST(MenuSettings, BiggerTextGrowsInsideItsBoxAndShrinksRatherThanSpill) {
    MenuWorld t(settingsCatalogue());
    t.enter();
    front::Offscreen offscreen(540, 960);
    ASSERT_TRUE(offscreen.renderer());
    front::Renderer renderer(offscreen.renderer(), TRIAD_SOURCE_CONTENT);
    t.world.screenWidth = 540;
    t.world.screenHeight = 960;
    engine::Label& fits = *t.world.findAny("settingsMute_text")->get<engine::Label>();
    fits.text = "Mute";
    engine::Label& wide = *t.world.findAny("settingsSpeed_text")->get<engine::Label>();
    wide.text = "Velocidad de batalla de los enemigos: x4";
    wide.wrap = false;
    std::map<float, front::Renderer::TextFit> small, big;
    for (float scale : {1.0f, 1.25f, 1.5f}) {
        t.world.presentation.textScale = scale;
        small[scale] = renderer.measureLabel(t.world, fits);
        big[scale] = renderer.measureLabel(t.world, wide);
    }
    EXPECT_GT(small[1.25f].textH, small[1].textH);
    EXPECT_GT(small[1.5f].textH, small[1.25f].textH);
    const engine::ScreenRect r = wide.object().screenRect();
    ASSERT_LT(big[1].textW, r.w) << "it fits at 100%";
    ASSERT_GT(big[1].textW * 1.5f, r.w) << "grown to 150% it would spill";
    EXPECT_GT(big[1.5f].textW, big[1].textW) << "it grows as far as its box lets it";
    for (float scale : {1.25f, 1.5f}) {
        EXPECT_LE(big[scale].textW, r.w + 1) << scale << ": a line too long shrinks to its box";
    }
}

TEST(MenuSettings, LessMotionShowsAWindowWhereItsMotionEndsAndFadesAtOnce) {
    for (bool reduced : {false, true}) {
        menu_tests::Shots t(540, 960, 0, reduced ? "still" : "moving");
        t.enter();
        t.world.presentation.reducedMotion = reduced;
        t.click("openInfo");
        const engine::ScreenRect r = t.rect("infoFrame_panel");
        const menu_tests::Picture opening(t.shot("opening"));
        t.seconds(0.5f);
        const menu_tests::Picture open(t.shot("open"));
        // Just inside the panel's corner: covered by the panel only once it has its full size.
        const float x = r.x + 20, y = r.y + 20;
        EXPECT_EQ(opening.at(x, y) == open.at(x, y), reduced)
            << (reduced ? "the window stands at once" : "the window grows");
    }
    engine::World w;
    w.presentation.reducedMotion = true;
    auto& plate = w.create("plate").add<engine::Image>();
    plate.crossFadeColor({0, 0, 0, 0}, 1, true);
    EXPECT_EQ(plate.color.a, 0) << "the fade's end at once";
}
