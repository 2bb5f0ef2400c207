// The local games service's screens in the menu [services]: an unlock announces itself once at
// the top, one notice after another; the achievement list shows each as locked or unlocked with
// its date, and the leaderboard the player's scores best first; signed out, the account window
// opens instead, and the avatar is an empty figure.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "fixtures/menu/MenuShots.h"
#include "services/LocalGamesClient.h"
#include "services/ServiceScreens.h"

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
        enter(menu_tests::returning);
    }
    RUK_GoogleAccount& account() const { return *world.findComponent<RUK_GoogleAccount>(); }
    ServiceScreens& screens() const { return *world.findComponent<ServiceScreens>(); }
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
    t.seconds(ServiceScreens::kNoticeSeconds + 0.1f);
    EXPECT_EQ(t.label("achievementNotice_name").text, "en ACH_5");
    t.seconds(ServiceScreens::kNoticeSeconds + 0.1f);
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

// The screens drawn with the shipped content at both sizes and in both languages; the marks
// are probed: a gem (blue) where unlocked, a lock (gold) where not, a gem on the notice. With
// TRIAD_SHOT_DIR set the pictures are kept there.
TEST(ServicesScreens, DrawnAtBothSizesInBothLanguages) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}})
        for (int language : {0, 1}) {
            menu_tests::Shots t(w, h, language, "services");
            t.world.platform.services = "local";
            t.world.platform.playerName = "Ana";
            t.enter([](RUK_GameMaster& gm) { gm.startOpened = true; });
            t.seconds(1.6f);  // the sign-in's texts gone
            const std::string& tag = t.tag;
            // The pixel at (fx, fy) of the object's rectangle.
            auto at = [&](const menu_tests::Picture& p, const std::string& name, float fx = 0.5f,
                          float fy = 0.5f) {
                engine::ScreenRect r = t.rect(name);
                return p.at(r.x + r.w * fx, r.y + r.h * fy);
            };
            auto* account = t.world.findComponent<RUK_GoogleAccount>();
            account->reportAchievement(account->achievementId(2));
            for (int s : {147, 95}) account->setNewScore(s);
            t.frames(2);
            menu_tests::Picture notice(t.shot("notice"));
            ASSERT_NE(notice.s, nullptr) << IMG_GetError();
            auto gem = at(notice, "achievementNotice_mark");
            EXPECT_GT(gem[2], gem[0] + 60) << tag << ": the notice wears a gem";
            t.seconds(3.5f);
            t.click("showAchieves");
            t.seconds(0.3f);
            menu_tests::Picture list(t.shot("achievements"));
            auto unlocked = at(list, "achievement_2_mark"),
                 locked = at(list, "achievement_1_mark", 0.3f, 0.75f);
            EXPECT_GT(unlocked[2], unlocked[0] + 60) << tag << ": a gem where unlocked";
            EXPECT_GT(locked[0], locked[2] + 60) << tag << ": a lock where locked";
            t.click("closeAchievements");
            t.seconds(0.3f);
            t.click("showLadderboard");
            t.seconds(0.3f);
            t.shot("leaderboard");
            t.click("closeLeaderboard");
            t.seconds(0.3f);
            t.click("openAccount");
            t.seconds(0.3f);
            t.shot("account-in");
            t.click("signSystem");
            t.seconds(0.3f);
            t.click("openAccount");
            t.seconds(0.3f);
            menu_tests::Picture out(t.shot("account-out"));
            // Signed out, the avatar is a figure, so the button reads as the account's.
            auto nobody = at(out, "imageAccount", 0.5f, 0.7f),
                 around = at(out, "imageAccount", 0.15f, 0.3f);
            EXPECT_GT(nobody[0] + nobody[2], around[0] + around[2] + 50)
                << tag << ": a figure on the empty avatar";
        }
}
