// The house advertising client [ads]: a load that takes its delay, a load that fails when
// nothing is left to advertise, a rewarded video that counts down before its reward, an early
// close without reward, the link that leaves the game, the interstitial; each with the events
// in the order a real client raises them, delivered between frames. The interstitial's own rule
// (a new game's first three starts free, then one per three starts and five minutes), kept
// between runs in its file, a damaged file set aside; the game paused while an advert is up.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/World.h"
#include "services/HouseAdsClient.h"
#include "support/TestWorld.h"

namespace {

struct House {
    engine::World world;
    bool quiet = (world.log.setEcho(false), true);
    std::vector<HouseAdvert> adverts{{"icon_a", "Ada", "A new hero"}, {"icon_b", "Bo", "Another"}};
    std::vector<std::string> events;
    std::vector<std::string> opened;
    HouseAdsClient client;

    // Without a rule of its own for interstitials unless given one.
    explicit House(InterstitialRules rules = {0, 0, 0}, std::string policyFile = "")
        : client(world, options(rules, std::move(policyFile)), [this] { return adverts; }) {
        world.platform.openURL = [this](const std::string& a) {
            opened.push_back(a);
            return true;
        };
        RewardedVideoEvents e;
        e.loaded = [this] { events.push_back("loaded"); };
        e.failedToLoad = [this](const std::string& m) { events.push_back("failed: " + m); };
        e.opening = [this] { events.push_back("opening"); };
        e.started = [this] { events.push_back("started"); };
        e.rewarded = [this](double a, const std::string& t) {
            events.push_back("rewarded " + std::to_string(int(a)) + " " + t);
        };
        e.closed = [this] { events.push_back("closed"); };
        e.leftApplication = [this] { events.push_back("left"); };
        client.rewardBasedVideo().subscribe(std::move(e));
    }
    static HouseAdsOptions options(InterstitialRules rules, std::string policyFile) {
        HouseAdsOptions o;
        o.interstitialRules = rules;
        o.policyFile = std::move(policyFile);
        o.loadSeconds = 3;
        o.rewardedSeconds = 15;
        o.rewardAmount = 10;
        o.rewardType = "coins";
        o.linkAddress = "https://store.example/triad";
        return o;
    }
    // Runs `seconds` of frames of 1/60 s, moving the client on as its panel does.
    void play(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
            world.step({}, 1.0f / 60);
            client.advance(world.time.unscaledDeltaTime);
        }
    }
    void load() {
        client.rewardBasedVideo().LoadAd(AdRequest{}, "unit");
        play(3.1f);
    }
};

}  // namespace

TEST(HouseAds, LoadTakesItsDelayAndFailsWhenNothingIsLeftToAdvertise) {
    House h;
    h.client.rewardBasedVideo().LoadAd(AdRequest{}, "unit");
    // 174 frames fall short of the 180 in 3 s; the next 12 make 186.
    h.play(2.9f);
    EXPECT_FALSE(h.client.rewardBasedVideo().IsLoaded());
    EXPECT_TRUE(h.events.empty());
    h.play(0.2f);
    EXPECT_TRUE(h.client.rewardBasedVideo().IsLoaded());
    EXPECT_EQ(h.events, std::vector<std::string>{"loaded"});

    House none;
    none.adverts.clear();
    none.load();
    EXPECT_FALSE(none.client.rewardBasedVideo().IsLoaded());
    EXPECT_EQ(none.events, std::vector<std::string>{std::string("failed: ") +
                                                    HouseAdsClient::kNothingToAdvertise});
    EXPECT_EQ(none.client.rewarded(), AdState::Idle) << "no retry of its own";
}

TEST(HouseAds, RewardedVideoCountsDownThenRewardsAndAnEarlyCloseDoesNot) {
    struct Case {
        float watched;
        std::vector<std::string> events;
    } cases[] = {
        {15.2f, {"loaded", "opening", "started", "rewarded 10 coins", "closed"}},
        {14.5f, {"loaded", "opening", "started", "closed"}},
        {0, {"loaded", "opening", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watched);
        House h;
        h.load();
        h.client.rewardBasedVideo().Show();
        EXPECT_EQ(h.client.advert().title, "Ada");
        EXPECT_EQ(h.client.secondsLeft(), 15);
        h.play(c.watched);
        // Only a run stopped midway has a countdown to compare: 14.5 s watched leaves 0.5 s plus
        // one frame, about 0.517, and the tolerance of 0.02 is just over one frame.
        if (c.watched > 0 && c.watched < 15) {
            EXPECT_NEAR(h.client.secondsLeft(), 15 - c.watched + 1.0f / 60, 0.02f);
            EXPECT_FALSE(h.client.rewardGranted());
        }
        h.client.close();
        // close() posts its event, so three frames pass before the list is compared.
        h.play(0.05f);
        EXPECT_EQ(h.events, c.events);
        EXPECT_EQ(h.client.rewarded(), AdState::Idle);
    }
}

TEST(HouseAds, LinkLeavesTheGameAndAdvertsTakeTurns) {
    House h;
    h.load();
    h.client.rewardBasedVideo().Show();
    h.play(0.1f);
    h.client.followLink();
    h.play(0.05f);
    EXPECT_EQ(h.opened, std::vector<std::string>{"https://store.example/triad"});
    EXPECT_EQ(h.events.back(), "left");
    EXPECT_EQ(h.client.rewarded(), AdState::Showing) << "the video plays on behind the browser";
    h.client.close();

    // The interstitial: its own load and close, no video events; the next advert shows.
    auto interstitial = h.client.createInterstitial("inter");
    interstitial->LoadAd(AdRequest{});
    EXPECT_FALSE(interstitial->IsLoaded());
    h.play(3.1f);
    ASSERT_TRUE(interstitial->IsLoaded());
    interstitial->Show();
    EXPECT_EQ(h.client.interstitial(), AdState::Showing);
    // The video took "Ada", so the interstitial gets the next one: both kinds draw from one
    // rotation.
    EXPECT_EQ(h.client.advert().title, "Bo");
    h.client.close();
    // No frame runs between close() and this check: the state changes at once.
    EXPECT_EQ(h.client.interstitial(), AdState::Idle);
    EXPECT_FALSE(interstitial->IsLoaded()) << "loaded again at the next menu start";
}

// Level starts, each `after` seconds of real time from the one before it: shown or not.
TEST(HouseAds, InterstitialWaitsThreeNewGameStartsThenThreeStartsAndFiveMinutes) {
    struct Start {
        float after;
        bool shown;
    };
    const std::vector<Start> starts = {
        {5, false},    {60, false},  {60, false},  // a new game's first three
        {60, true},                                // the fourth
        {400, false},  {400, false},               // five minutes, but not three starts
        {1, true},                                 // the third start since
        {3.1f, false}, {1, false},   {1, false},   // three starts, but not five minutes
        {300, true},
    };
    testing_support::TempDir dir;
    House h(InterstitialRules{}, dir.file("adverts.json"));
    auto interstitial = h.client.createInterstitial("inter");
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        interstitial->LoadAd(AdRequest{});
        h.play(starts[i].after);
        ASSERT_TRUE(interstitial->IsLoaded());
        interstitial->Show();
        EXPECT_EQ(h.client.interstitial() == AdState::Showing, starts[i].shown);
        EXPECT_EQ(h.world.time.paused, starts[i].shown);
        if (starts[i].shown) h.client.close();
        EXPECT_FALSE(h.world.time.paused);
    }
    EXPECT_EQ(h.client.policy().starts(), 11);

    // The counts outlast the run; the five minutes start again with it.
    House again(InterstitialRules{}, dir.file("adverts.json"));
    EXPECT_EQ(again.client.policy().starts(), 11);
    EXPECT_EQ(again.client.policy().lastShownStart(), 10);
    auto next = again.client.createInterstitial("inter");
    for (bool shown : {false, false, true}) {
        next->LoadAd(AdRequest{});
        again.play(3.1f);
        next->Show();
        EXPECT_EQ(again.client.interstitial() == AdState::Showing, shown);
        if (shown) again.client.close();
    }
}

TEST(HouseAds, DamagedPolicyFileIsSetAsideAndTheCountsStartAgain) {
    for (const char* text :
         {"not json", "{\"levelStarts\": 4}", "{\"levelStarts\": 2, \"lastShownStart\": 5}",
          "{\"levelStarts\": -1, \"lastShownStart\": -1}"}) {
        SCOPED_TRACE(text);
        testing_support::TempDir dir;
        const std::string file = dir.file("adverts.json");
        std::ofstream(file) << text;
        House h(InterstitialRules{}, file);
        EXPECT_EQ(h.client.policy().starts(), 0);
        std::vector<std::string> log = h.world.log.takeNew();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], "adverts: " + file +
                              " does not hold levelStarts and lastShownStart as whole numbers "
                              "(levelStarts >= lastShownStart >= -1); set aside as " +
                              file + ".damaged; the level starts count again from 0");
        std::ifstream aside(file + ".damaged");
        EXPECT_TRUE(aside.good());
    }
}

// Scaled time stands still behind an advert, whatever the time scale; real time runs on.
TEST(HouseAds, GameTimeStandsStillWhileAnAdvertIsUp) {
    House h;
    h.load();
    h.world.time.timeScale = 2;
    const double before = h.world.time.time, real = h.world.time.unscaledTime;
    h.client.rewardBasedVideo().Show();
    h.play(5);
    EXPECT_EQ(h.world.time.time, before);
    EXPECT_NEAR(h.world.time.unscaledTime - real, 5, 0.01);
    EXPECT_EQ(h.world.time.deltaTime, 0);
    h.client.close();
    h.play(1);
    EXPECT_NEAR(h.world.time.time - before, 2, 0.05);
}
