// The shipped games service [services]: the profile in the data folder outlives the client
// (sign-in, achievements with their time, each once, the leaderboard best first), a damaged
// profile is set aside and the game goes on, and answers come through World::post.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Platform.h"
#include "fixtures/menu/MenuWorld.h"
#include "services/LocalGamesClient.h"
#include "support/TestWorld.h"

using menu_tests::MenuWorld;
using testing_support::TestWorld;

// Checks the local games client directly in a TestWorld, through the menu's account window and,
// when TRIAD_BIN is defined, through the built game. The link between the steps is the profile in
// the data folder: a later client or run opened on the same folder shows what the earlier one
// wrote. Answers to authenticate() and loadScores() need a frame before they can be read, while
// profile changes are readable by another client at once.
TEST(ServicesLocal, ProfileOutlivesTheClient) {
    TestWorld t;
    const std::string folder = t.data.path();
    {
        // The inner scope destroys this client first, so `again` can know only what reached the
        // folder.
        LocalGamesClient c(t.world, folder, "Ana");
        bool answered = false, ok = false;
        c.authenticate([&](bool success) {
            answered = true;
            ok = success;
        });
        EXPECT_FALSE(answered) << "the answer comes between frames";
        t.frames(1);
        EXPECT_TRUE(answered && ok);
        EXPECT_EQ(c.userName(), "Ana");
        EXPECT_EQ(c.avatar(), "avatar:Ana");
        c.reportProgress("A3", 100);
        c.reportProgress("A3", 100);
        c.reportProgress("A5", 100);
        EXPECT_EQ(c.takeUnlocked(), (std::vector<std::string>{"A3", "A5"})) << "each once";
        // Reported out of order, 10, 40, 25, so the stored 40, 25, 10 shows that the client sorts.
        for (int64_t s : {10, 40, 25}) c.reportScore(s, "LB");
    }
    LocalGamesClient again(t.world, folder, "Bea");
    EXPECT_TRUE(again.authenticated());
    EXPECT_EQ(again.userName(), "Ana") << "signed in as before, until the next sign-in";
    const GamesProfile& p = again.profile();
    ASSERT_EQ(p.achievements.size(), 2u);
    // The time itself is not fixed by the test, so only the length of the format is compared, 20
    // characters.
    EXPECT_EQ(p.achievements.at("A3").size(), std::string("2026-01-01T00:00:00Z").size());
    EXPECT_EQ(p.scores.at("LB"), (std::vector<int64_t>{40, 25, 10}));
    int64_t best = -1;
    again.loadScores("LB", [&](int64_t v) { best = v; });
    t.frames(1);
    EXPECT_EQ(best, 40);
    again.signOut();
    // `again` is still alive here, so the sign-out must be on disk when signOut() returns, not
    // when the client ends.
    EXPECT_FALSE(LocalGamesClient(t.world, folder, "Ana").authenticated());
    EXPECT_TRUE(again.takeUnlocked().empty()) << "no notice for what was unlocked before";
}

TEST(ServicesLocal, DamagedProfileIsSetAsideAndTheGameGoesOn) {
    // Three depths of damage: text that is not JSON, JSON that is not an object, and an object
    // whose "LB" holds a string in place of a list of scores.
    for (const char* bad : {"{not json", "[1, 2]", R"({"scores": {"LB": "many"}})"}) {
        TestWorld t;
        const std::string path = gamesProfilePath(t.data.path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the client reads it.
        std::ofstream(path) << bad;
        LocalGamesClient c(t.world, t.data.path(), "Ana");
        EXPECT_FALSE(c.authenticated()) << bad;
        EXPECT_TRUE(engine::fileExists(path + ".damaged")) << bad;
        ASSERT_FALSE(t.world.log.lines().empty());
        EXPECT_NE(t.world.log.lines().back().find("games profile: " + path), std::string::npos)
            << t.world.log.lines().back();
        // Reported without a sign-in: the unlock is recorded all the same.
        c.reportProgress("A1", 100);
        EXPECT_EQ(LocalGamesClient(t.world, t.data.path(), "Ana").profile().achievements.size(), 1u)
            << "a fresh profile is written";
    }
}

TEST(ServicesLocal, MenuSignsInWithTheNameAndSignsOut) {
    MenuWorld t;
    t.world.platform.services = "local";
    t.world.platform.playerName = "Ana";
    t.enter(menu_tests::returning);
    std::vector<std::string> texts;
    for (auto* f : t.floating()) texts.push_back(f->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"en K6 Ana", "en TXT_SCORE 0"}));
    EXPECT_EQ(t.ui().imageAccount->sprite, "avatar:Ana");
    t.click("openAccount");
    t.click("signSystem");
    EXPECT_EQ(t.lastFloating(), "en K8 Ana");
    EXPECT_FALSE(t.games().authenticated());
    EXPECT_FALSE(LocalGamesClient(t.world, t.world.platform.dataFolder, "Ana").authenticated())
        << "the sign-out is kept";
}

// Where the system gives no name (a browser, an account without one), the player is signed in
// all the same and greeted with a word of the game's, in the player's language; the profile
// keeps a name it already has, and never stores the word.
TEST(ServicesLocal, APlayerWithoutANameIsGreetedWithAWordAndAStoredNameIsKept) {
    struct Case {
        const char* given;   // the name from the settings or the system
        const char* stored;  // the profile's name before the start, nullptr for no profile
        const char* shown;   // in the greeting
        const char* kept;    // the profile's name after the sign-in
    };
    for (const Case c : {Case{"", nullptr, "en TXT_PLAYER", ""}, Case{"", "Ana", "Ana", "Ana"},
                         Case{"", "", "en TXT_PLAYER", ""}, Case{"Bea", "Ana", "Bea", "Bea"}}) {
        SCOPED_TRACE(std::string(c.given) + " / " + (c.stored ? c.stored : "no profile"));
        MenuWorld t;
        t.world.platform.services = "local";
        t.world.platform.playerName = c.given;
        const std::string path = gamesProfilePath(t.world.platform.dataFolder);
        if (c.stored)
            std::ofstream(path) << nlohmann::json{{"signedIn", false}, {"name", c.stored}};
        t.enter(menu_tests::returning);
        ASSERT_FALSE(t.floating().empty());
        EXPECT_EQ(t.floating().front()->text, std::string("en K6 ") + c.shown);
        EXPECT_TRUE(t.games().authenticated());
        EXPECT_EQ(nlohmann::json::parse(std::ifstream(path))["name"], c.kept);
        // The word follows a language change, in the greeting and in the farewell.
        t.click("openSettings");
        t.click("settingsLanguage_1");
        const std::string es = c.shown == std::string("en TXT_PLAYER") ? "es TXT_PLAYER" : c.shown;
        EXPECT_EQ(t.floating().front()->text, "es K6 " + es);
        t.click("closeSettings");
        t.seconds(1);
        t.click("openAccount");
        t.click("signSystem");
        EXPECT_EQ(t.lastFloating(), "es K8 " + es);
    }
}

#ifdef TRIAD_BIN
namespace {

// Runs the binary headless on the local service and returns the script's one dump.
nlohmann::json runLocal(const std::string& dir, const std::string& script, bool menu) {
    const std::string file = dir + "/script.txt";
    std::ofstream(file) << script;
    const testing_support::ScriptRun r = testing_support::runGame(
        std::string("--headless --services local ") + (menu ? "--scene MENU " : "") +
        "--data-dir '" + dir + "' --script '" + file + "'");
    if (r.rc != 0) return {};
    // A failed run gives null, and output that does not parse gives a discarded value instead of
    // an exception; neither is an object, so is_object() tells both from a dump.
    return nlohmann::json::parse(r.out, nullptr, false);
}

}  // namespace

TEST(ServicesLocal, BinarySignsInWithTheSettingsNameAndKeepsItAcrossRuns) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() + "/settings.json") << R"({"playerName": "Ana"})";
    nlohmann::json d = runLocal(dir.path(),
                                "wait 4.5\nclick setLanguageButton_0\nclick closeStartHUD\n"
                                "wait 1.2\ndump\n",
                                false);
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["account"]["client"], "local");
    EXPECT_EQ(d["account"]["userName"], "Ana");
    EXPECT_EQ(d["floating"][0]["text"], "Hello, Ana");

    // No clicks this time: the sign-in has to come from the profile the first run left in the
    // folder.
    d = runLocal(dir.path(), "wait 0.5\ndump\n", true);
    EXPECT_TRUE(d["account"]["signedIn"].get<bool>()) << "still signed in at the next start";

    std::ofstream(gamesProfilePath(dir.path())) << "garbage";
    d = runLocal(dir.path(), "wait 0.5\ndump\n", true);
    ASSERT_TRUE(d.is_object()) << "the game goes on";
    EXPECT_FALSE(d["account"]["signedIn"].get<bool>());
    EXPECT_EQ(d["log"][0].get<std::string>().rfind("games profile: ", 0), 0u) << d["log"];
    EXPECT_TRUE(engine::fileExists(gamesProfilePath(dir.path()) + ".damaged"));
}
#endif
