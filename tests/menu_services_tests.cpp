// The account and the adverts behind the menu [menu]: the shipped clients that reach nothing,
// a rewarded video's availability sampled until it is first found, its reward paid by the menu
// once (10 coins, the achievement, the yellow text, a save) even with its window closed, a
// close without reward, the interstitial offered when a level starts, and a signed-in player.
#include <gtest/gtest.h>

#include "fixtures/menu/MenuWorld.h"

using menu_tests::MenuWorld;

namespace {

// An advertising client whose adverts load and whose events a test raises.
class ScriptedAds : public RecordingAdsClient {
public:
    bool videoLoaded = false;
    bool interstitialReady = false;
    bool rewardedVideoLoaded() const override { return videoLoaded; }
    bool interstitialLoaded() const override { return interstitialReady; }
};

// A games service that signs in "Ana", with a score of 250.
class SignedIn : public ScriptedGamesClient {
public:
    bool in = false;
    void authenticate(std::function<void(bool)> done) override {
        calls.push_back("authenticate");
        in = true;
        done(true);
    }
    bool authenticated() const override { return in; }
    std::string userName() const override { return "Ana"; }
    std::string avatar() const override { return in ? "avatar_ana" : ""; }
    void loadScores(const std::string& id, std::function<void(int64_t)> done) override {
        calls.push_back("loadScores " + id);
        done(250);
    }
    void signOut() override {
        calls.push_back("signOut");
        in = false;
    }
};

}  // namespace

TEST(MenuServices, RewardedVideoIsSampledUntilFoundAndPaysOnce) {
    MenuWorld t;
    t.world.loadSceneNow("MENU");
    auto ads = std::make_unique<ScriptedAds>();
    ScriptedAds& client = *ads;
    t.admob().setClient(std::move(ads));
    t.admob().timer = 0;
    t.frames(1);
    const RUK_Admob& a = t.admob();
    EXPECT_EQ(client.calls,
              (std::vector<std::string>{"initialize " + a.adAppId, "subscribe",
                                        "loadRewardedVideo " + a.rewardedAdUnitId,
                                        "createInterstitial " + a.interstitialAdUnitId}));
    t.seconds(0.7f);
    EXPECT_FALSE(t.admob().adIsReady);
    EXPECT_FALSE(t.ui().adsButton->interactable);
    client.videoLoaded = true;
    t.frames(2);
    EXPECT_TRUE(t.admob().adIsReady);
    EXPECT_TRUE(t.ui().adsButton->interactable);

    t.gm().languageSaved = true;
    int coins = t.gm().coins;
    t.click("openADS");
    t.click("ShowRewardedAd");
    EXPECT_EQ(client.calls.back(), "showRewardedVideo");
    client.events.opening();
    client.events.rewarded(10, "coins");
    client.events.closed();
    client.videoLoaded = false;
    EXPECT_TRUE(t.world.log.contains("HandleRewardBasedVideoRewarded event received for 10 coins"));
    EXPECT_EQ(client.calls.back(), "loadRewardedVideo " + a.rewardedAdUnitId);
    t.log();
    t.frames(1);
    EXPECT_EQ(t.gm().coins, coins + 10);
    EXPECT_EQ(t.recorded().achievements, std::vector<std::string>{"A3"});
    EXPECT_EQ(t.lastFloating(), "<size=45>10</size> coins added");
    EXPECT_EQ(t.floating().back()->colorText, RUK_Menu::yellow);
    t.gm().flushSaves();
    EXPECT_TRUE(t.world.log.contains("Saved."));
    EXPECT_FALSE(t.admob().adClosedReward);
    EXPECT_FALSE(t.admob().adClosedNoReward);
    EXPECT_EQ(t.ui().adsAnimator->current(), "CLOSE");
    t.seconds(0.3f);
    EXPECT_FALSE(t.ui().frameAds->activeSelf());
    EXPECT_EQ(t.gm().coins, coins + 10) << "paid once";
    // The flag stays up while the next video loads; pressing the button shows nothing.
    EXPECT_TRUE(t.admob().adIsReady);
    t.admob().ShowRewardedVideo();
    EXPECT_NE(client.calls.back(), "showRewardedVideo");

    // A video closed before its end pays nothing.
    client.events.closed();
    t.frames(1);
    EXPECT_TRUE(t.admob().adClosedNoReward);
    EXPECT_EQ(t.gm().coins, coins + 10);
}

TEST(MenuServices, InterstitialIsLoadedAtEveryStartAndShownOnlyWhenLoaded) {
    for (bool ready : {false, true}) {
        MenuWorld t;
        t.world.loadSceneNow("MENU");
        auto ads = std::make_unique<ScriptedAds>();
        ScriptedAds& client = *ads;
        client.interstitialReady = ready;
        t.admob().setClient(std::move(ads));
        t.seconds(0.8f);
        t.gm().heroSelected = {1, 2, 3};
        EXPECT_EQ(client.calls.back(), "loadInterstitial");
        t.click("fight");
        t.click("playGameLevel_0");
        EXPECT_EQ(client.calls.back() == "showInterstitial", ready);
        EXPECT_TRUE(t.ui().frameLoading->activeSelf());
    }
}

TEST(MenuServices, ShippedClientsAnswerNotSignedInAndNoAdvert) {
    MenuWorld t;
    t.enter();
    t.click("setLanguageButton_0");
    t.click("showLadderboard");  // signed out: the account window instead
    EXPECT_TRUE(t.ui().accountFrame->activeSelf());
    EXPECT_EQ(t.ui().textButtonAccount->text, "en K4");
    EXPECT_EQ(t.ui().googleInfo->text, "en K3");
    t.click("signSystem");
    EXPECT_EQ(t.lastFloating(), "en K7");
    EXPECT_FALSE(t.games().authenticated());
    EXPECT_EQ(std::count(t.recorded().calls.begin(), t.recorded().calls.end(),
                         std::string("showLeaderboard LB")),
              0);
    nlohmann::json j;
    t.admob().dumpFields(j);
    EXPECT_FALSE(j["adIsReady"].get<bool>());
    EXPECT_EQ(j["client"]["client"], "recording");
}

TEST(MenuServices, SignedInPlayerSeesTheWelcomeScoreAndCanSignOut) {
    MenuWorld t;
    t.world.loadSceneNow("MENU");
    t.gm().object().get<GamesServiceLink>()->setClient(std::make_unique<SignedIn>());
    t.enter([](RUK_GameMaster& gm) { gm.startOpened = true; },
            [](RUK_GameMaster& gm) { gm.languageSaved = true; });
    auto* account = t.world.findComponent<RUK_GoogleAccount>();
    // The start-up signs in at once on a return: welcome, then the score.
    std::vector<std::string> texts;
    for (auto* f : t.floating()) texts.push_back(f->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"en K6 Ana", "Score 250"}));
    EXPECT_EQ(account->userName, "Ana");
    EXPECT_EQ(account->score, 250);
    EXPECT_EQ(t.ui().textButtonAccount->text, "en K5");
    EXPECT_EQ(t.ui().buttonAccount->sprite, account->logOutButton);
    EXPECT_EQ(t.ui().imageAccount->sprite, "avatar_ana");
    t.click("showLadderboard");
    EXPECT_EQ(t.recorded().calls.back(), "showLeaderboard LB");
    EXPECT_FALSE(t.ui().accountFrame->activeSelf());
    t.click("openAccount");
    t.click("signSystem");
    EXPECT_EQ(t.lastFloating(), "en K8 Ana");
    EXPECT_EQ(t.ui().textButtonAccount->text, "en K4");
    EXPECT_EQ(t.ui().imageAccount->sprite, account->empty);
}
