/*
 * Connects the game to an advertising client. start subscribes to the video events and makes the
 * first requests, frame polls until a video is ready, and the handlers log each event and raise
 * the flags that other code reads. The client must be set and the unit ids filled in before start,
 * because the other methods use the objects it obtains.
 */
#include "services/RUK_Admob.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/World.h"

void RUK_Admob::start() {
    if (!m_client) throw std::logic_error("RUK_Admob: no advertising client was given");
    m_client->initialize(adAppId);
    rewardBasedVideo = &m_client->rewardBasedVideo();
    RewardedVideoEvents e;
    e.loaded = [this] { HandleRewardBasedVideoLoaded(); };
    e.failedToLoad = [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); };
    e.opening = [this] { HandleRewardBasedVideoOpened(); };
    e.started = [this] { HandleRewardBasedVideoStarted(); };
    e.rewarded = [this](double a, const std::string& t) { HandleRewardBasedVideoRewarded(a, t); };
    e.closed = [this] { HandleRewardBasedVideoClosed(); };
    e.leftApplication = [this] { HandleRewardBasedVideoLeftApplication(); };
    // Subscribed before the first request, so that its outcome reaches the handlers.
    rewardBasedVideo->subscribe(std::move(e));
    RequestRewardBasedVideo();
    RequestInterstitial();
}

void RUK_Admob::frame() {
    currTimer += world().time.deltaTime;
    // The comparison is strict: with timer at 2 and frames of 0.5 seconds, the check comes on the
    // fifth frame, at 2.5. Once a video is found the polling ends, though currTimer goes on
    // growing.
    if (!adIsReady && currTimer > timer) {
        adIsReady = rewardBasedVideo->IsLoaded();
        currTimer = 0;
    }
}

void RUK_Admob::RequestRewardBasedVideo() {
    rewardBasedVideo->LoadAd(AdRequest{}, rewardedAdUnitId);
}

void RUK_Admob::RequestInterstitial() {
    // Only creates the object, replacing any earlier one; the advert itself is requested by
    // loadInterstitial.
    interstitial = m_client->createInterstitial(interstitialAdUnitId);
}

void RUK_Admob::loadInterstitial() {
    interstitial->LoadAd(AdRequest{});
}

void RUK_Admob::ClickInterstitial() {
    if (interstitial->IsLoaded()) interstitial->Show();
}

void RUK_Admob::ShowRewardedVideo() {
    if (rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
}

void RUK_Admob::HandleRewardBasedVideoLoaded() {
    world().log.write("HandleRewardBasedVideoLoaded event received");
}

void RUK_Admob::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    // Nothing is requested again here; the next video request comes from the closed handler.
    world().log.write("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void RUK_Admob::HandleRewardBasedVideoOpened() {
    world().log.write("HandleRewardBasedVideoOpened event received");
}

void RUK_Admob::HandleRewardBasedVideoStarted() {
    world().log.write("HandleRewardBasedVideoStarted event received");
}

void RUK_Admob::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
    adClosedReward = true;
    world().log.write(
        fmt::format("HandleRewardBasedVideoRewarded event received for {} {}", amount, type));
}

void RUK_Admob::HandleRewardBasedVideoClosed() {
    world().log.write("HandleRewardBasedVideoClosed event received");
    RequestRewardBasedVideo();
    // Raised on every close, rewarded or not, so adClosedReward is what tells the two apart.
    adClosedNoReward = true;
}

void RUK_Admob::HandleRewardBasedVideoLeftApplication() {
    world().log.write("HandleRewardBasedVideoLeftApplication event received");
}

void RUK_Admob::dumpFields(nlohmann::json& out) const {
    out["interstitial"] = interstitial ? interstitial->adUnitId() : "";
    out["adIsReady"] = adIsReady;
    out["adClosedReward"] = adClosedReward;
    out["adClosedNoReward"] = adClosedNoReward;
    out["timer"] = timer;
    out["currTimer"] = currTimer;
    m_client->describe(out["client"]);
}
