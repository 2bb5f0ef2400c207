// The adverts behind the menu [menu][ads], through the scripted client: availability sampled
// every frame with timer 0 until a video is first found, the flag kept while the next video
// loads (the button then shows nothing), the reward paid once (10 coins, the achievement, the
// yellow text, a save) with the window open or closed, a close without reward, a failed load,
// the interstitial loaded at every menu start and shown only once it has loaded, and the `ads`
// script commands with the messages of their bad lines. With the house client: a new game's
// first three battles without an interstitial, the fourth with one, the game standing still
// behind it (the level's load, then a battle's clock and turn behind a video).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "battle/RUK_Battle.h"
#include "battle/RUK_Level.h"
#include "fixtures/menu/MenuShots.h"
#include "fixtures/menu/MenuWorld.h"
#include "scenes/Adverts.h"
#include "services/ScriptedAdsClient.h"

using menu_tests::MenuWorld;
using menu_tests::ScriptRun;

namespace {

ScriptedAdsClient& scripted(MenuWorld& t) {
    return dynamic_cast<ScriptedAdsClient&>(t.admob().client());
}

// The advert event lines written since the last call, in order.
std::vector<std::string> adLines(MenuWorld& t) {
    std::vector<std::string> out;
    for (auto& l : t.log())
        if (l.rfind("HandleRewardBasedVideo", 0) == 0) out.push_back(l);
    return out;
}

}  // namespace

TEST(MenuAds, RewardedVideoIsSampledUntilFoundThenPaysOnceForEachReward) {
    MenuWorld t;
    t.world.loadSceneNow("MENU");
    t.admob().timer = 0;
    t.frames(1);
    ScriptedAdsClient& ads = scripted(t);
    const RUK_Admob& a = t.admob();
    EXPECT_EQ(ads.calls(),
              (std::vector<std::string>{"initialize " + a.adAppId, "subscribe",
                                        "loadRewardedVideo " + a.rewardedAdUnitId,
                                        "createInterstitial " + a.interstitialAdUnitId}));
    t.seconds(0.7f);
    EXPECT_FALSE(a.adIsReady);
    EXPECT_FALSE(t.ui().adsButton->interactable);
    // With timer 0 the very next frame samples it.
    ads.loadRewarded();
    t.frames(1);
    EXPECT_TRUE(a.adIsReady);
    EXPECT_TRUE(t.ui().adsButton->interactable);
    EXPECT_EQ(adLines(t), std::vector<std::string>{"HandleRewardBasedVideoLoaded event received"});

    // Watched to its reward from the open window, once the first start's windows are answered
    // as a player answers them.
    t.answer();
    const int coins = t.gm().coins;
    t.click("openADS");
    t.click("ShowRewardedAd");
    EXPECT_EQ(ads.rewarded(), AdState::Showing);
    ads.reward(10, "coins");
    ads.close();
    t.frames(1);
    EXPECT_EQ(adLines(t), (std::vector<std::string>{
                              "HandleRewardBasedVideoOpened event received",
                              "HandleRewardBasedVideoStarted event received",
                              "HandleRewardBasedVideoRewarded event received for 10 coins",
                              "HandleRewardBasedVideoClosed event received"}));
    EXPECT_EQ(ads.calls().back(), "loadRewardedVideo " + a.rewardedAdUnitId) << "asked again";
    EXPECT_EQ(t.gm().coins, coins + 10);
    EXPECT_EQ(t.recorded().achievements, std::vector<std::string>{"A3"});
    EXPECT_EQ(t.lastFloating(), "<size=45>10</size> en TXT_COINS_ADDED");
    EXPECT_EQ(t.floating().back()->colorText, RUK_Menu::yellow);
    EXPECT_FALSE(a.adClosedReward);
    EXPECT_FALSE(a.adClosedNoReward);
    EXPECT_EQ(t.ui().adsAnimator->current(), "CLOSE");
    t.gm().flushSaves();
    EXPECT_TRUE(t.world.log.contains("Saved."));
    t.seconds(0.3f);
    EXPECT_FALSE(t.ui().frameAds->activeSelf());
    EXPECT_EQ(t.gm().coins, coins + 10) << "paid once";

    // The flag stays up while the next video loads; the button is usable but shows nothing.
    EXPECT_TRUE(a.adIsReady);
    t.click("openADS");
    t.click("ShowRewardedAd");
    EXPECT_EQ(ads.rewarded(), AdState::Requested);
    EXPECT_EQ(t.admob().client().rewardBasedVideo().IsLoaded(), false);
    t.click("closeADS");
    t.seconds(0.3f);

    // The next video, watched from the battle's offer or anywhere with the window closed:
    // still 10 coins, and the close sequence runs on the hidden window.
    ads.loadRewarded();
    t.frames(1);
    t.admob().ShowRewardedVideo();
    ads.reward();
    ads.close();
    t.frames(1);
    EXPECT_EQ(t.gm().coins, coins + 20);
    EXPECT_EQ(t.ui().adsAnimator->current(), "CLOSE");
    t.seconds(0.3f);
    EXPECT_FALSE(t.ui().frameAds->activeSelf());
}

TEST(MenuAds, ARewardToAFullPurseStopsAtTheMostCoinsSavedAndShown) {
    const int32_t most = std::numeric_limits<int32_t>::max();
    MenuWorld t;
    t.enter({}, [&](RUK_GameMaster& gm) { gm.coins = most - 3; });
    ScriptedAdsClient& ads = scripted(t);
    ads.loadRewarded();
    t.seconds(2.2f);
    t.admob().ShowRewardedVideo();
    ads.reward();
    ads.close();
    t.frames(2);
    EXPECT_EQ(t.gm().coins, most);
    EXPECT_EQ(t.ui().menuTextGold->text, std::to_string(most));
    DatosAGuardar saved;
    ASSERT_TRUE(t.savedFile(&saved));
    EXPECT_EQ(saved.gold, most);
}

TEST(MenuAds, ClosedWithoutRewardOrFailedToLoadPaysNothing) {
    MenuWorld t;
    t.enter();
    ScriptedAdsClient& ads = scripted(t);
    ads.loadRewarded();
    t.seconds(2.2f);  // the default timer samples it
    ASSERT_TRUE(t.admob().adIsReady);
    const int coins = t.gm().coins;
    t.admob().ShowRewardedVideo();
    ads.close();
    t.frames(2);
    EXPECT_TRUE(t.admob().adClosedNoReward) << "left up: only a reward clears it";
    EXPECT_FALSE(t.admob().adClosedReward);
    EXPECT_EQ(t.gm().coins, coins);
    EXPECT_TRUE(t.recorded().achievements.empty());
    EXPECT_EQ(ads.rewarded(), AdState::Requested) << "a new video is asked for at the close";
    EXPECT_EQ(adLines(t),
              (std::vector<std::string>{"HandleRewardBasedVideoLoaded event received",
                                        "HandleRewardBasedVideoOpened event received",
                                        "HandleRewardBasedVideoStarted event received",
                                        "HandleRewardBasedVideoClosed event received"}));

    // A failed load is logged, and nothing asks again.
    ads.failRewarded("no fill");
    t.frames(1);
    EXPECT_EQ(adLines(t), std::vector<std::string>{
                              "HandleRewardBasedVideoFailedToLoad event received with message: "
                              "no fill"});
    EXPECT_EQ(ads.rewarded(), AdState::Idle);
    t.seconds(5);
    EXPECT_EQ(ads.rewarded(), AdState::Idle);
}

TEST(MenuAds, InterstitialIsLoadedAtEveryStartAndShownOnlyOnceLoaded) {
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "loaded" : "started before it loaded");
        MenuWorld t;
        t.enter();
        ScriptedAdsClient& ads = scripted(t);
        EXPECT_EQ(ads.calls().back(), "loadInterstitial");
        EXPECT_EQ(ads.interstitial(), AdState::Requested);
        if (loaded) ads.loadInterstitial();
        t.gm().heroSelected = {1, 2, 3};
        t.click("fight");
        t.click("playGameLevel_0");
        EXPECT_EQ(ads.interstitial(), loaded ? AdState::Showing : AdState::Requested);
        EXPECT_EQ(std::count(ads.calls().begin(), ads.calls().end(), "showInterstitial"),
                  loaded ? 1 : 0);
        EXPECT_TRUE(t.ui().frameLoading->activeSelf()) << "the level starts either way";
    }
}

TEST(MenuAds, ScriptsDriveTheScriptedClientAndBadLinesSayWhy) {
    {
        MenuWorld t;
        t.enter();
        const int coins = t.gm().coins;
        ScriptRun r = t.script(
            "ads load rewarded\nwait 2.1\nclick openADS\nclick ShowRewardedAd\n"
            "ads leave\nads reward 5 gems\nads close\ndump\n");
        ASSERT_EQ(r.rc, 0) << r.err;
        nlohmann::json d = nlohmann::json::parse(r.out);
        EXPECT_EQ(d["gameMaster"]["coins"], coins + 10);
        EXPECT_EQ(d["admob"]["client"]["client"], "scripted");
        EXPECT_EQ(d["admob"]["client"]["rewarded"], "requested");
        const std::vector<std::string> log = d["log"];
        EXPECT_NE(std::find(log.begin(), log.end(),
                            "HandleRewardBasedVideoRewarded event received for 5 gems"),
                  log.end());
        EXPECT_NE(std::find(log.begin(), log.end(),
                            "HandleRewardBasedVideoLeftApplication event received"),
                  log.end());

        struct Case {
            std::string script, error;
        } cases[] = {
            {"ads\n",
             "script:1: ads takes one of: load rewarded|interstitial|fail [MESSAGE], "
             "reward [AMOUNT [TYPE]], leave or close"},
            {"ads load rewarded\nads load rewarded\n",
             "script:2: ads load rewarded: no rewarded video was requested (the rewarded video is "
             "loaded)"},
            {"ads load interstitial\nads load interstitial\n",
             "script:2: ads load interstitial: no interstitial was asked to load (the interstitial "
             "is loaded)"},
            {"ads reward\n",
             "script:1: ads reward: no rewarded video is showing (the rewarded video is loaded)"},
            {"ads reward lots\n",
             "script:1: ads reward lots: AMOUNT must be a number, not \"lots\""},
            {"ads close\n", "script:1: ads close: no advert is showing"},
            {"ads dance\n",
             "script:1: ads dance: unknown ads command \"dance\" (one of: load "
             "rewarded|interstitial|fail [MESSAGE], reward [AMOUNT [TYPE]], leave or close)"},
        };
        for (const Case& c : cases) {
            ScriptRun bad = t.script(c.script);
            EXPECT_EQ(bad.rc, 2) << c.script;
            EXPECT_EQ(bad.err, c.error + "\n");
        }
    }

    // One game master at a time: the first world is gone.
    MenuWorld house;
    house.world.platform.services = "local";
    house.enter();
    ScriptRun refused = house.script("ads load rewarded\n");
    EXPECT_EQ(refused.rc, 2);
    EXPECT_EQ(refused.err,
              "script:1: ads: the advertising client is the house one; ads commands drive the "
              "scripted one (--services scripted)\n");
}

// The house client's rewarded panel drawn with the shipped content at both sizes in both
// languages, a third of the way through its countdown: the bar filled on its left and not on
// its right, the close button red over the dark panel. With TRIAD_SHOT_DIR set the pictures are
// kept there.
TEST(MenuAds, HousePanelCountsDownAtBothSizesInBothLanguages) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}})
        for (int language : {0, 1}) {
            menu_tests::Shots t(w, h, language);
            t.world.platform.services = "local";
            t.enter([](RUK_GameMaster& gm) { gm.startOpened = true; });
            t.seconds(1.2f);  // loaded at 3 s, found by the check at 4 s
            t.click("openADS");
            t.click("ShowRewardedAd");
            t.seconds(5);
            EXPECT_EQ(t.world.find("advertCountdown")->get<engine::Label>()->text,
                      language ? "Recompensa en 10 s" : "Reward in 10 s");
            menu_tests::Picture p(t.shot("advert-rewarded"));
            ASSERT_NE(p.s, nullptr);
            const engine::ScreenRect bar = t.rect("advertCountdownBar");
            const auto done = p.at(bar.x + bar.w * 0.1f, bar.y + bar.h / 2);
            const auto left = p.at(bar.x + bar.w * 0.9f, bar.y + bar.h / 2);
            EXPECT_GT(done[0] + done[1], left[0] + left[1] + 150) << t.tag;
            const engine::ScreenRect close = t.rect("closeAdvert");
            const auto red = p.at(close.x + close.w * 0.1f, close.y + close.h / 2);
            EXPECT_GT(red[0], red[2] + 60) << t.tag;
        }
}

// What the house client advertises: the heroes still to buy, then the first level still shut;
// with every hero bought and every level open, nothing, and the game's video load fails with
// the reason in its log line.
TEST(MenuAds, HouseAdvertsAreHeroesToBuyThenTheNextLevelElseTheLoadFails) {
    {
        Catalogue c = menu_tests::menuCatalogue();
        c.wordsList.push_back({"AD_LEVEL", "Level {level} after {prev}", "Nivel {level}"});
        MenuWorld t(c);
        t.enter();
        const std::vector<HouseAdvert> ads = scenes::houseAdverts(t.gm());
        ASSERT_EQ(ads.size(), 2u);
        const RUK_Hero& hero = t.gm().charList[3];
        EXPECT_EQ(ads[0].title, hero.heroName);
        EXPECT_EQ(ads[0].picture, "icon4");
        EXPECT_EQ(ads[0].text, fmt::format("{} {} en N5", t.gm().getWord("AD_HERO"), hero.price));
        const auto& open = t.gm().isDisponible;
        const size_t shut = size_t(std::find(open.begin(), open.end(), false) - open.begin());
        ASSERT_LT(shut, open.size());
        const int boss = t.gm().getPositionEnemyCharListByID(t.gm().levelsData[shut].enemies[0]);
        EXPECT_EQ(ads[1].picture, t.gm().charEnemyList[size_t(boss)].heroIcon);
        EXPECT_EQ(ads[1].text, fmt::format("Level {} after {}", shut + 1, shut));
    }
    MenuWorld t;
    t.world.platform.services = "local";
    t.enter({}, [](RUK_GameMaster& gm) {
        for (auto& c : gm.charData) c.buyed = true;
        gm.isDisponible.assign(gm.isDisponible.size(), true);
    });
    EXPECT_TRUE(scenes::houseAdverts(t.gm()).empty());
    t.log();
    t.seconds(3);
    EXPECT_EQ(adLines(t), std::vector<std::string>{
                              std::string("HandleRewardBasedVideoFailedToLoad event received with "
                                          "message: ") +
                              HouseAdsClient::kNothingToAdvertise});
    EXPECT_FALSE(t.admob().adIsReady);
}

TEST(MenuAds, HouseInterstitialSkipsANewGamesFirstThreeBattlesAndPausesTheGame) {
    MenuWorld t(menu_tests::withBodies(menu_tests::menuCatalogue()));
    t.world.platform.services = "local";
    auto house = [&t]() -> HouseAdsClient& {
        return dynamic_cast<HouseAdsClient&>(t.admob().client());
    };
    for (int battle = 1; battle <= 4; ++battle) {
        SCOPED_TRACE(battle);
        if (battle == 1)
            t.enter();
        else
            t.enter(menu_tests::returning);
        t.seconds(3.5f);  // the interstitial loads in 3 s of real time
        ASSERT_EQ(house().interstitial(), AdState::Loaded);
        t.gm().heroSelected = {1, 2, 3};
        t.click("fight");
        t.click("playGameLevel_0");
        EXPECT_EQ(house().interstitial() == AdState::Showing, battle == 4);
        if (battle < 4) {
            t.seconds(1.2f);
            EXPECT_EQ(t.world.activeScene(), "MAIN");
        }
    }
    // Behind the interstitial the level's load waits, bar full, as the game's time does.
    const double time = t.world.time.time;
    t.seconds(10);
    EXPECT_EQ(t.world.activeScene(), "MENU");
    EXPECT_EQ(t.world.time.time, time);
    EXPECT_TRUE(t.world.find("advertPanel"));
    t.click("closeAdvert");
    t.seconds(1.2f);
    ASSERT_EQ(t.world.activeScene(), "MAIN");

    // A video over the battle: its clock and its turn wait until it closes.
    t.seconds(1);
    auto* level = t.world.findComponent<RUK_Level>();
    auto* battle = t.world.findComponent<RUK_Battle>();
    ASSERT_TRUE(level && battle);
    ASSERT_TRUE(level->isChrono);
    ASSERT_EQ(house().rewarded(), AdState::Loaded);
    t.admob().ShowRewardedVideo();
    const float clock = level->timer;
    const int turn = battle->indexTurn;
    t.seconds(20);
    EXPECT_EQ(level->timer, clock);
    EXPECT_EQ(battle->indexTurn, turn);
    EXPECT_TRUE(house().rewardGranted()) << "the video itself plays on real time";
    house().close();
    t.seconds(1);
    EXPECT_NEAR(level->timer, clock + 1, 0.05f);
}
