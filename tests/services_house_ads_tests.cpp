// The house advertising client [ads]: a load that takes its delay, a load that fails when
// nothing is left to advertise, a rewarded video that counts down before its reward, an early
// close without reward, the link that leaves the game, the interstitial; each with the events
// in the order a real client raises them, delivered between frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "services/HouseAdsClient.h"

namespace {

// Drives HouseAdsClient through a small engine world and compares the strings its callbacks record
// with the expected order. A run builds a fresh House, asks for a load, moves time on with play()
// and then reads both the client's state and `events`. State such as IsLoaded() is read directly,
// while events need a later frame to arrive, so a few frames follow an action before `events` is
// compared. The client is the last member because it is built from the world and the adverts, and
// it is destroyed before them.
struct House {
    engine::World world;
    std::vector<HouseAdvert> adverts{{"icon_a", "Ada", "A new hero"}, {"icon_b", "Bo", "Another"}};
    std::vector<std::string> events;
    std::vector<std::string> opened;
    HouseAdsClient client;

    // The lambda reads `adverts` when it is called, so a test can empty the list after
    // construction and the next load finds nothing. The callbacks hold `this`, so a House must
    // stay where it was built.
    House() : client(world, options(), [this] { return adverts; }) {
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
            // std::to_string on a double would give "10.000000"; the cast makes it "10".
            events.push_back("rewarded " + std::to_string(int(a)) + " " + t);
        };
        e.closed = [this] { events.push_back("closed"); };
        e.leftApplication = [this] { events.push_back("left"); };
        client.rewardBasedVideo().subscribe(std::move(e));
    }
    static HouseAdsOptions options() {
        HouseAdsOptions o;
        o.loadSeconds = 3;
        o.rewardedSeconds = 15;
        o.rewardAmount = 10;
        o.rewardType = "coins";
        o.linkAddress = "https://store.example/triad";
        return o;
    }
    // Runs `seconds` of frames of 1/60 s, moving the client on as its panel does.
    void play(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 3.1 s gives 186 frames and 0.05 s gives 3,
        // where plain truncation could lose one.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
            // The step comes first because it sets the delta that advance() is given; what
            // advance() posts then waits for the next step.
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
