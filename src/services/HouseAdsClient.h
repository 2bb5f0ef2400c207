#pragma once
// The shipped advertising client: no network. Its adverts are the game's own full-screen
// panels made from the content (a hero still to buy, a level still to open, in the player's
// language). A load takes `loadSeconds` of real time; a rewarded video counts down
// `rewardedSeconds` before it grants its reward, and closing it sooner is a close without
// reward. The panel that shows an advert drives the client (advance, close, followLink).
//
// Its interstitials follow its own rule (InterstitialPolicy.h: none in a new game's first
// three level starts, then at most one per three starts and five minutes). While one of its
// adverts is up the game behind it is paused (World::time.paused), as a phone pauses an app
// behind an advert's screen: the battle's clock and turns wait for it to close.
//
// A load fails, with kNothingToAdvertise, when every hero is bought and every level is open:
// the game has nothing left to show. As with any client, the game requests no new video
// after a failure until the next close, so the run goes on without videos.
#include <functional>
#include <string>
#include <vector>

#include "services/AdSlots.h"
#include "services/InterstitialPolicy.h"

struct HouseAdvert {
    std::string picture;  // a sprite of the content
    std::string title;
    std::string text;
};

struct HouseAdsOptions {
    float loadSeconds = 3;
    float rewardedSeconds = 15;
    double rewardAmount = 10;
    std::string rewardType = "coins";
    std::string linkAddress;  // what the advert's link opens
    InterstitialRules interstitialRules;
    // Where the interstitial rule keeps its counts between runs; "" keeps them for the run.
    std::string policyFile;
};

// The policy file in a data folder ("" is the working folder).
std::string advertPolicyPath(const std::string& dataFolder);

class HouseAdsClient : public SlottedAdsClient {
public:
    static constexpr const char* kNothingToAdvertise =
        "nothing to advertise: every hero is bought and every level is open";

    // `adverts` lists what can be advertised now, in the player's language.
    using Adverts = std::function<std::vector<HouseAdvert>()>;
    HouseAdsClient(engine::World& world, HouseAdsOptions options, Adverts adverts);

    // Moves the loads and the countdown on by `seconds` of real time.
    void advance(float seconds);
    // The advert showing (an interstitial's or a video's).
    const HouseAdvert& advert() const { return m_showing; }
    // Seconds of the video still to play before its reward; 0 once it is granted.
    float secondsLeft() const { return m_countdown; }
    const HouseAdsOptions& options() const { return m_options; }
    const InterstitialPolicy& policy() const { return m_policy; }
    // The panel's close button: closes what is showing, a video before its end without reward.
    void close();
    // The panel's link: opens linkAddress with the system, leaving the game.
    void followLink();

    void describe(nlohmann::json& out) const override;
    nlohmann::json state() const override;
    bool restore(const nlohmann::json& state) override;

protected:
    void rewardedRequested() override { m_videoLoadLeft = m_options.loadSeconds; }
    void interstitialRequested() override { m_interstitialLoadLeft = m_options.loadSeconds; }
    void rewardedShown() override;
    void interstitialShown() override;
    bool interstitialAllowed() override;
    const char* clientName() const override { return "house"; }

private:
    // Picks the next advert, or returns false when there is none.
    bool pick(size_t& index);
    HouseAdvert advertAt(size_t index, const HouseAdvert& fallback) const;
    // The game stands still exactly while an advert of ours is up.
    void pauseGame();

    engine::World& m_world;
    HouseAdsOptions m_options;
    Adverts m_adverts;
    InterstitialPolicy m_policy;
    float m_videoLoadLeft = 0;
    float m_interstitialLoadLeft = 0;
    float m_countdown = 0;
    bool m_startPending = false;
    size_t m_next = 0;  // adverts take turns
    size_t m_videoPick = 0, m_interstitialPick = 0;
    HouseAdvert m_videoAdvert, m_interstitialAdvert, m_showing;
};
