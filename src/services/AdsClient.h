#pragma once
// The advertising client that RUK_Admob talks to, shaped like the operations it uses, and the
// shipped default: a client that reaches no network. It records every request and never has
// an advert loaded, so nothing is ever shown and no event is raised.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The events of the client's shared rewarded-video object.
struct RewardedVideoEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> started;
    std::function<void(double amount, const std::string& type)> rewarded;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

class AdsClient {
public:
    virtual ~AdsClient() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual void subscribe(RewardedVideoEvents events) = 0;
    virtual void loadRewardedVideo(const std::string& adUnitId) = 0;  // default request
    virtual bool rewardedVideoLoaded() const = 0;
    virtual void showRewardedVideo() = 0;
    virtual void createInterstitial(const std::string& adUnitId) = 0;
    virtual void loadInterstitial() = 0;  // default request
    virtual bool interstitialLoaded() const = 0;
    virtual void showInterstitial() = 0;
    virtual void describe(nlohmann::json& out) const = 0;
};

class RecordingAdsClient : public AdsClient {
public:
    std::vector<std::string> calls;
    RewardedVideoEvents events;

    void initialize(const std::string& appId) override { calls.push_back("initialize " + appId); }
    void subscribe(RewardedVideoEvents e) override {
        calls.push_back("subscribe");
        events = std::move(e);
    }
    void loadRewardedVideo(const std::string& id) override {
        calls.push_back("loadRewardedVideo " + id);
    }
    bool rewardedVideoLoaded() const override { return false; }
    void showRewardedVideo() override { calls.push_back("showRewardedVideo"); }
    void createInterstitial(const std::string& id) override {
        calls.push_back("createInterstitial " + id);
    }
    void loadInterstitial() override { calls.push_back("loadInterstitial"); }
    bool interstitialLoaded() const override { return false; }
    void showInterstitial() override { calls.push_back("showInterstitial"); }
    void describe(nlohmann::json& out) const override {
        out["client"] = "recording";
        out["calls"] = calls;
    }
};
