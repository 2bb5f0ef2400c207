#pragma once
// What both advertising clients keep: one rewarded-video slot (the shared object) and one
// interstitial slot (the run makes one interstitial), each idle, requested, loaded or showing,
// and the events that move a slot on, posted to the main thread. The house client moves the
// slots on by its timers, the scripted one by script commands.
#include <memory>
#include <string>
#include <vector>

#include "services/AdsClient.h"

namespace engine {
class World;
}

enum class AdState { Idle, Requested, Loaded, Showing };
const char* adStateName(AdState s);

class SlottedAdsClient : public AdsClient {
public:
    // Events go through world->post; without a world (a unit test of its own) they are raised
    // at once.
    explicit SlottedAdsClient(engine::World* world);
    ~SlottedAdsClient() override;

    void initialize(const std::string& appId) override;
    RewardBasedVideoAd& rewardBasedVideo() override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    void describe(nlohmann::json& out) const override;
    nlohmann::json state() const override;
    bool restore(const nlohmann::json& state) override;

    AdState rewarded() const { return m_rewarded; }
    AdState interstitial() const { return m_interstitial; }
    // The video now showing has granted its reward.
    bool rewardGranted() const { return m_granted; }
    const std::vector<std::string>& calls() const { return m_calls; }

protected:
    // What a client does when the game asks; the slot's state is already moved on.
    virtual void rewardedRequested() {}
    virtual void interstitialRequested() {}
    virtual void rewardedShown() {}
    virtual void interstitialShown() {}
    // Asked when the game shows a loaded interstitial: a client's own rule may hold it back,
    // and it then stays loaded for the next time.
    virtual bool interstitialAllowed() { return true; }
    virtual const char* clientName() const = 0;

    // The slot moves on and its event is posted. Each asserts the state it leaves.
    void videoLoaded();
    void videoFailed(const std::string& message);
    void videoStarted();
    void videoRewarded(double amount, const std::string& type);
    void videoClosed();
    void videoLeftApplication();
    void interstitialLoaded();
    void interstitialFailed();
    void interstitialClosed();

    std::string m_rewardedUnit;
    std::string m_interstitialUnit;

private:
    class Video;
    class Interstitial;
    void post(std::function<void()> event);
    template <class... P, class... A>
    void raise(const std::function<void(P...)>& handler, const A&... args);

    engine::World* m_world;
    std::unique_ptr<Video> m_video;
    RewardedVideoEvents m_events;
    AdState m_rewarded = AdState::Idle;
    AdState m_interstitial = AdState::Idle;
    bool m_interstitialMade = false;
    bool m_granted = false;
    std::vector<std::string> m_calls;
};
