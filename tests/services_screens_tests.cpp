// The local games service's screens in the menu [services]: an unlock announces itself once at
// the top, one notice after another; the achievement list shows each as locked or unlocked with
// its date, and the leaderboard the player's scores best first; signed out, the account window
// opens instead.
#include <gtest/gtest.h>

#include "fixtures/menu/MenuWorld.h"
#include "scenes/menu/ServiceScreens.h"
#include "services/LocalGamesClient.h"

using menu_tests::MenuWorld;

namespace {

Catalogue withServiceWords() {
    Catalogue c = menu_tests::menuCatalogue();
    std::vector<std::string> keys{"ACH_UNLOCKED", "ACH_LOCKED", "ACH_DATE", "LB_EMPTY"};
    for (int n = 1; n <= 11; ++n) {
        keys.push_back("ACH_" + std::to_string(n));
        keys.push_back("ACH_" + std::to_string(n) + "_INFO");
    }
    for (const auto& k : keys) c.wordsList.push_back({k, "en " + k, "es " + k});
    return c;
}

struct LocalMenu : MenuWorld {
    LocalMenu() : MenuWorld(withServiceWords()) {
        world.platform.services = "local";
        world.platform.playerName = "Ana";
        enter([](RUK_GameMaster& gm) { gm.startOpened = true; },
              [](RUK_GameMaster& gm) { gm.languageSaved = true; });
    }
    RUK_GoogleAccount& account() const { return *world.findComponent<RUK_GoogleAccount>(); }
    scenes::menu::ServiceScreens& screens() const {
        return *world.findComponent<scenes::menu::ServiceScreens>();
    }
    engine::Label& label(const std::string& name) const {
        return *world.findAny(name)->get<engine::Label>();
    }
};

}  // namespace

TEST(ServicesScreens, UnlocksAreAnnouncedOnceEachAtTheTop) {
    LocalMenu t;
    engine::Object& notice = *t.world.findAny("achievementNotice");
    EXPECT_FALSE(notice.activeSelf());
    t.account().reportAchievement("A3");
    t.account().reportAchievement("A5");
    t.account().reportAchievement("A3");
    t.frames(1);
    EXPECT_TRUE(notice.activeSelf());
    EXPECT_EQ(t.label("achievementNotice_title").text, "en ACH_UNLOCKED");
    EXPECT_EQ(t.label("achievementNotice_name").text, "en ACH_3");
    t.seconds(scenes::menu::ServiceScreens::kNoticeSeconds + 0.1f);
    EXPECT_EQ(t.label("achievementNotice_name").text, "en ACH_5");
    t.seconds(scenes::menu::ServiceScreens::kNoticeSeconds + 0.1f);
    EXPECT_FALSE(notice.activeSelf()) << "A3 again is no new unlock";
}

TEST(ServicesScreens, ListsShowTheProfileAndNeedASignIn) {
    LocalMenu t;
    t.account().reportAchievement("A2");
    for (int s : {12, 40, 7}) t.account().setNewScore(s);
    t.click("showAchieves");
    EXPECT_TRUE(t.screens().achievementsFrame->activeSelf());
    const auto& rows = t.screens().rows;
    EXPECT_EQ(rows[1].name->text, "en ACH_2");
    EXPECT_EQ(rows[1].condition->text, "en ACH_2_INFO");
    EXPECT_EQ(rows[1].state->text.rfind("en ACH_DATE 20", 0), 0u) << rows[1].state->text;
    EXPECT_EQ(rows[1].mark->sprite, "gem");
    EXPECT_EQ(rows[0].state->text, "en ACH_LOCKED");
    EXPECT_EQ(rows[0].mark->sprite, "lock");
    t.click("closeAchievements");
    t.seconds(0.3f);
    EXPECT_FALSE(t.screens().achievementsFrame->activeSelf());

    t.click("showLadderboard");
    EXPECT_TRUE(t.screens().leaderboardFrame->activeSelf());
    EXPECT_EQ(t.label("leaderboard_1").text, "1.  Ana  40");
    EXPECT_EQ(t.label("leaderboard_3").text, "3.  Ana  7");
    EXPECT_EQ(t.label("leaderboard_4").text, "");
    EXPECT_EQ(t.screens().leaderboardEmpty->text, "");
    t.click("closeLeaderboard");
    t.seconds(0.3f);

    t.click("openAccount");
    t.click("signSystem");  // signs out
    t.seconds(0.3f);
    t.click("showLadderboard");
    EXPECT_FALSE(t.screens().leaderboardFrame->activeSelf());
    EXPECT_TRUE(t.ui().accountFrame->activeSelf()) << "signed out: the account window instead";
}
