#pragma once
// The advertising controller on "Game_Master": one interstitial and one rewarded video kept
// requested, shown on demand, and the client's events turned into the flags that the menu and
// the battle poll (adIsReady, adClosedReward, adClosedNoReward, declared with AdsController).
//
// Lifecycle:
//   start()  initialises the client with adAppId, subscribes the seven handlers,
//            RequestRewardBasedVideo, RequestInterstitial
//   frame()  every `timer` seconds, until a video is first found loaded: adIsReady
#include <memory>
#include <string>

#include "services/AdsClient.h"
#include "state/Services.h"

class RUK_Admob : public AdsController {
public:
    // The run's interstitial, made by RequestInterstitial.
    std::unique_ptr<InterstitialAd> interstitial;
    // The client's shared rewarded-video object.
    RewardBasedVideoAd* rewardBasedVideo = nullptr;
    float timer = 2;
    float currTimer = 0;

    std::string adAppId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;

    void start() override;
    void frame() override;

    void RequestRewardBasedVideo();
    void RequestInterstitial();
    void loadInterstitial() override;
    void ClickInterstitial() override;
    void ShowRewardedVideo() override;

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    // The client, given before start by whoever builds "Game_Master" (the platform's
    // `services` picks which).
    AdsClient& client() const { return *m_client; }
    void setClient(std::unique_ptr<AdsClient> c) { m_client = std::move(c); }

    const char* dumpSection() const override { return "admob"; }
    void dumpFields(nlohmann::json& out) const override;

private:
    std::unique_ptr<AdsClient> m_client;
};
