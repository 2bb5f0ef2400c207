#pragma once
// The advertising client that RUK_Admob talks to, shaped like the operations it uses: the
// client's shared rewarded-video object, whose events report every video, and interstitial
// objects made for a unit. Clients raise their events through World::post, on the main thread
// between frames, as a platform client does. The shipped client is HouseAdsClient; tests and
// automation use ScriptedAdsClient (ScriptedAdsClient.h).
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

// A request for an advert; the game sends the default one, with no options.
struct AdRequest {};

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

class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void subscribe(RewardedVideoEvents events) = 0;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual const std::string& adUnitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class AdsClient {
public:
    virtual ~AdsClient() = default;
    virtual void initialize(const std::string& appId) = 0;
    // One object for the whole run.
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    // What the client was asked and where its adverts stand, for the dump.
    virtual void describe(nlohmann::json& out) const = 0;
    // Where its adverts stand, and back (a replay starts its battle from it); `restore` takes
    // only what a client of the same kind wrote, and reports whether it did.
    virtual nlohmann::json state() const = 0;
    virtual bool restore(const nlohmann::json& state) = 0;
};
