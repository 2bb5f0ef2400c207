// The options and the games-service account [menu]:
// - the bonus code: exactly the setting's text pays 50 at every close; another case, a trailing
//   space or an empty field pays nothing; a catalogue's own code takes the default's place
// - the score: the statistics of every hero record minus 72 (sums 20, 30, 40 give 18), logged
// - the rate prompt: yes asks for the store page (a headless run logs the address and opens
//   nothing; an opener that fails is logged), no only hides it
// - a language chosen on a return from a battle rewords the welcome
// - the account driven by `service` script lines: a refused sign-in ("K7" in red), the
//   leaderboard button while signed out, a sign-in held until answered (nothing changes
//   meanwhile), the avatar waited for frame by frame, sign-out with the last name ("K8"), also
//   before this menu's own sign-in has answered, an answer that comes after the menu has gone,
//   and the lines a run cannot take
// - Spanish chosen through the game binary is saved and asked no more at the next start
#include <gtest/gtest.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "fixtures/menu/MenuWorld.h"

using menu_tests::MenuWorld;
using menu_tests::ScriptRun;
using menu_tests::StartWindows;
using nlohmann::json;

namespace {

json lastFloating(const json& d) {
    return d["floating"].empty() ? json() : d["floating"].back();
}

bool logHas(const json& d, const std::string& line) {
    for (const auto& l : d["log"])
        if (l == line) return true;
    return false;
}

}  // namespace

TEST(MenuOptions, BonusCodePaysAtEveryCloseOnlyForTheExactText) {
    struct Case {
        std::string setting, typed;
        int paid;
    } cases[] = {
        {"QX71", "QX71", 50}, {"QX71", "qx71", 0}, {"QX71", "QX71 ", 0}, {"QX71", " QX71", 0},
        {"QX71", "", 0},      {"ZZ9", "ZZ9", 50},  {"ZZ9", "QX71", 0},
    };
    for (const Case& c : cases) {
        Catalogue cat = menu_tests::menuCatalogue();
        cat.settings.services.bonusCode = c.setting;
        MenuWorld t(cat);
        t.enter();
        t.seconds(4);  // the refused sign-in's text gone
        const int before = t.gm().coins;
        for (int round = 1; round <= 2; ++round) {
            t.click("openInfo");
            t.world.find("fieldCode")->get<engine::InputField>()->setText(c.typed);
            t.click("closeInfo");
            t.seconds(0.3f);
            EXPECT_FALSE(t.ui().infoFrame->activeSelf());
            // The field keeps its text, so each close pays again.
            EXPECT_EQ(t.gm().coins, before + round * c.paid)
                << c.setting << " / \"" << c.typed << "\", close " << round;
        }
        EXPECT_TRUE(t.floating().empty()) << "no message, right or wrong";
    }
}

TEST(MenuOptions, ScoreIsEveryRecordsStatisticsLessSeventyTwo) {
    MenuWorld t(menu_tests::menuCatalogue(3));
    t.enter({}, [](RUK_GameMaster& gm) {
        int each = 4;  // sums 20, 30, 40
        for (auto& r : gm.charData) {
            r.critical = r.hit = r.armor = r.stamina = r.intellect = each;
            each += 2;
        }
    });
    EXPECT_EQ(t.menu().getScore(), 18);
    EXPECT_TRUE(t.world.log.contains("Score: 18"));
}

TEST(MenuOptions, RatePromptYesAsksForTheStorePageAndNoOnlyHides) {
    for (const char* answer : {"rateYES", "rateNo"}) {
        MenuWorld t;
        t.enter([](RUK_GameMaster& gm) { gm.appTrys = 3; });
        t.log();
        ScriptRun r = t.script(std::string("click ") + answer + "\ndump\n");
        ASSERT_EQ(r.rc, 0) << r.err;
        const json d = r.dumps().at(0);
        EXPECT_FALSE(d["ui"].contains("frameRateApp")) << answer;
        const std::string asked = "open address: " + t.menu().storePageAddress;
        EXPECT_EQ(logHas(d, asked), answer == std::string("rateYES")) << d["log"];
    }
    // An opener that fails is told in the log; the prompt goes all the same.
    MenuWorld t;
    t.enter([](RUK_GameMaster& gm) { gm.appTrys = 3; });
    t.world.platform.openURL = [](const std::string&) { return false; };
    t.click("rateYES");
    EXPECT_TRUE(
        t.world.log.contains("Could not open the store page " + t.menu().storePageAddress + "."));
    EXPECT_FALSE(t.ui().frameRateApp->activeSelf());
}

TEST(MenuOptions, LanguageChosenOnAReturnRewordsTheWelcome) {
    MenuWorld t;
    t.enter([](RUK_GameMaster& gm) { gm.startOpened = true; }, {}, StartWindows::Shown);
    engine::Label& welcome = *t.world.findAny("Text_Info_Battle")->get<engine::Label>();
    EXPECT_EQ(welcome.text, "en N9");
    t.click("setLanguageButton_1");
    EXPECT_EQ(welcome.text, "es N9");
}

TEST(MenuOptions, AccountAnswersAsTheScriptedServiceIsTold) {
    MenuWorld t;
    t.enter(menu_tests::returning);
    t.seconds(1.5f);  // the start-up's refused sign-in and its text are gone
    auto* account = t.world.findComponent<RUK_GoogleAccount>();
    ScriptRun run = t.script(
        "click openAccount\n"
        "click signSystem\n"
        "dump\n"  // 0: refused
        "click closeAccount\n"
        "wait 0.3\n"
        "click showLadderboard\n"
        "dump\n"  // 1: signed out, the account window instead
        "service signin hold\n"
        "service name Ana Lopez\n"
        "service score 18\n"
        "wait 4.5\n"
        "click signSystem\n"
        "frames 3\n"
        "dump\n"  // 2: waiting
        "service answer ok\n"
        "frames 1\n"
        "dump\n"  // 3: welcome
        "frames 1\n"
        "dump\n"  // 4: score
        "frames 5\n"
        "dump\n"  // 5: still no avatar
        "service avatar Ana\n"
        "frames 1\n"
        "dump\n"  // 6: avatar
        "click closeAccount\n"
        "wait 0.3\n"
        "click showLadderboard\n"
        "dump\n"  // 7: the service's screen
        "wait 4.5\n"
        "click openAccount\n"
        "click signSystem\n"
        "dump\n");  // 8: signed out
    ASSERT_EQ(run.rc, 0) << run.err;
    const auto d = run.dumps();
    ASSERT_EQ(d.size(), 9u);
    auto ui = [&](size_t i, const char* name) { return d[i]["ui"].value(name, json()); };
    auto calls = [&](size_t i, const std::string& call) {
        const auto& c = d[i]["account"]["calls"];
        return std::count(c.begin(), c.end(), call);
    };

    EXPECT_EQ(lastFloating(d[0]),
              (json{{"text", "en K7"}, {"color", "#FF0000FF"}, {"parent", "canvasHUD"}}));
    EXPECT_EQ(ui(0, "textButtonAccount")["text"], "en K4");
    EXPECT_EQ(ui(0, "accountFrame")["state"], "OPEN") << "a refusal changes nothing else";

    EXPECT_EQ(ui(1, "accountFrame")["state"], "OPEN");
    EXPECT_EQ(calls(1, "showLeaderboard LB"), 0);

    EXPECT_EQ(d[2]["account"]["signinsWaiting"], 1);
    EXPECT_TRUE(d[2]["floating"].empty()) << "nothing changes while the sign-in is under way";
    EXPECT_EQ(ui(2, "textButtonAccount")["text"], "en K4");

    EXPECT_EQ(lastFloating(d[3])["text"], "en K6 Ana Lopez");
    EXPECT_EQ(lastFloating(d[3])["color"], "#00FF00FF");
    EXPECT_EQ(d[3]["account"]["userName"], "Ana Lopez");
    EXPECT_EQ(ui(3, "textButtonAccount")["text"], "en K5");
    EXPECT_EQ(ui(3, "signSystem")["sprite"], account->logOutButton);

    EXPECT_EQ(lastFloating(d[4]),
              (json{{"text", "en TXT_SCORE 18"}, {"color", "#0000FFFF"}, {"parent", "canvasHUD"}}));
    EXPECT_EQ(d[4]["account"]["score"], 18);

    EXPECT_EQ(ui(5, "imageAccount")["sprite"], account->empty) << "no avatar yet: still waiting";
    EXPECT_EQ(ui(6, "imageAccount")["sprite"], "avatar:Ana");

    EXPECT_EQ(calls(7, "showLeaderboard LB"), 1);
    EXPECT_FALSE(ui(7, "accountFrame").is_object() && ui(7, "accountFrame")["state"] == "OPEN");

    EXPECT_EQ(lastFloating(d[8])["text"], "en K8 Ana Lopez");
    EXPECT_EQ(lastFloating(d[8])["color"], "#00FF00FF");
    EXPECT_EQ(ui(8, "textButtonAccount")["text"], "en K4");
    EXPECT_EQ(ui(8, "imageAccount")["sprite"], account->empty);
    EXPECT_EQ(ui(8, "signSystem")["sprite"], account->logButton);
    EXPECT_FALSE(d[8]["account"]["signedIn"].get<bool>());
}

TEST(MenuOptions, SignInAnsweredAfterTheMenuHasGoneIsForNobody) {
    MenuWorld t;
    t.enter();
    ASSERT_EQ(t.script("service signin hold\nclick openAccount\nclick signSystem\n").rc, 0);
    t.world.loadSceneNow("MENU");  // the menu that asked is gone
    t.gm().startOpened = true;
    t.frames(40);  // the new menu asks again at its start
    ScriptRun r =
        t.script("service answer ok\nframes 2\ndump\nservice answer ok\nframes 2\ndump\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_TRUE(d[0]["floating"].empty());
    EXPECT_EQ(d[0]["account"]["signinsWaiting"], 1);
    EXPECT_EQ(lastFloating(d[1])["text"], "en TXT_SCORE 0");
    EXPECT_EQ(t.ui().textButtonAccount->text, "en K5");
}

TEST(MenuOptions, SignOutBeforeThisMenusSignInAnswersNamesThePlayer) {
    MenuWorld t;
    t.enter(menu_tests::returning);
    ScriptRun in = t.script(
        "service name Ana\nservice signin ok\nclick openAccount\n"
        "click signSystem\nframes 2\nservice signin hold\n");
    ASSERT_EQ(in.rc, 0) << in.err;
    t.world.loadSceneNow("MENU");  // a new menu, whose sign-in is still under way
    t.seconds(3.5f);               // its start window gone
    ScriptRun r = t.script("click openAccount\nclick signSystem\ndump\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(lastFloating(r.dumps().at(0))["text"], "en K8 Ana");
}

TEST(MenuOptions, ServiceLinesARunCannotTake) {
    struct Case {
        const char* services;
        bool menu;
        std::string line, error;
    } cases[] = {
        {"scripted", true, "service answer ok",
         "service answer: no sign-in is waiting for an answer"},
        {"local", true, "service signin ok",
         "service signin: this run's games service is the local one; scripts drive only the "
         "scripted one (--services scripted)"},
        {"scripted", false, "service score 3",
         "service score: there is no games service yet (it comes with the menu)"},
    };
    for (const Case& c : cases) {
        MenuWorld t;
        t.world.platform.services = c.services;
        if (c.menu) t.enter();
        ScriptRun r = t.script("frames 1\n" + c.line + "\n");
        EXPECT_EQ(r.rc, 2);
        EXPECT_EQ(r.err, "script:2: " + c.error + "\n");
    }
}

#ifdef TRIAD_BIN
TEST(MenuOptions, BinarySavesSpanishAndAsksNoMoreAtTheNextStart) {
    testing_support::TempDir dir;
    auto run = [&](const std::string& lines) {
        std::string path = dir.file("script.txt");
        FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(lines.c_str(), f);
        std::fclose(f);
        const ScriptRun r = testing_support::runGame("--headless --script '" + path +
                                                     "' --data-dir '" + dir.path() + "'");
        EXPECT_EQ(r.rc, 0);
        return r.dumps().at(0);
    };
    Catalogue shipped = loadCatalogue(TRIAD_SOURCE_CONTENT);
    std::string fight;
    for (const auto& w : shipped.wordsList)
        if (w.name == "L3") fight = w.es;
    json first = run("wait 4.5\ndump\nclick setLanguageButton_1\nwait 0.5\n");
    EXPECT_TRUE(first["ui"].contains("frameLanguage"));
    json again = run("wait 4.5\nclick closeStartHUD\nwait 1.2\ndump\n");
    EXPECT_FALSE(again["ui"].contains("frameLanguage"));
    EXPECT_EQ(again["gameMaster"]["language"], 1);
    EXPECT_EQ(again["ui"]["textFightBattle"]["text"], fight);
}
#endif
