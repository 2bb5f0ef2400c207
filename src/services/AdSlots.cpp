/*
 * Holds the state of one rewarded video and one interstitial, and hands the game small objects
 * that act on it. The game's LoadAd and Show move a slot on and then call a hook of the derived
 * client; that client later calls the protected methods, which move the slot further and, for
 * videos, raise an event. A game call that comes at the wrong moment is recorded and otherwise
 * ignored, while a wrong call from the derived client hits an assert.
 */
#include "services/AdSlots.h"

#include <cassert>
#include <stdexcept>

#include "engine/World.h"

// These names are also the saved form: state() writes them and stateNamed() reads them back, so
// changing one makes earlier saved states unreadable.
const char* adStateName(AdState s) {
    switch (s) {
        case AdState::Idle:
            return "idle";
        case AdState::Requested:
            return "requested";
        case AdState::Loaded:
            return "loaded";
        case AdState::Showing:
            return "showing";
    }
    return "?";
}

// Nested so that it can reach the client's private slot; it has no state of its own. The client
// owns it through m_video, so the reference holds for as long as the object does.
class SlottedAdsClient::Video : public RewardBasedVideoAd {
public:
    explicit Video(SlottedAdsClient& c) : m_c(c) {}
    void subscribe(RewardedVideoEvents events) override {
        m_c.m_calls.push_back("subscribe");
        // The whole set is replaced, so a second subscriber silences the first.
        m_c.m_events = std::move(events);
    }
    void LoadAd(const AdRequest&, const std::string& adUnitId) override {
        // Recorded before the check, so the call list also shows requests that had no effect.
        m_c.m_calls.push_back("loadRewardedVideo " + adUnitId);
        // A video already on its way or ready stays the one there is.
        if (m_c.m_rewarded != AdState::Idle) return;
        // The state moves before the hook runs, so a client that answers from inside
        // rewardedRequested passes the assert in videoLoaded.
        m_c.m_rewarded = AdState::Requested;
        m_c.m_rewardedUnit = adUnitId;
        m_c.rewardedRequested();
    }
    bool IsLoaded() const override { return m_c.m_rewarded == AdState::Loaded; }
    void Show() override {
        m_c.m_calls.push_back("showRewardedVideo");
        if (m_c.m_rewarded != AdState::Loaded) return;
        m_c.m_rewarded = AdState::Showing;
        // Each showing starts without a reward, as videoRewarded asserts. The opening event is
        // raised before the hook, so it comes ahead of any event the client raises there.
        m_c.m_granted = false;
        m_c.raise(m_c.m_events.opening);
        m_c.rewardedShown();
    }

private:
    SlottedAdsClient& m_c;
};

// The run's interstitial. The client outlives it (both belong to RUK_Admob, the client
// declared last), but it touches the client only when the game asks it something.
class SlottedAdsClient::Interstitial : public InterstitialAd {
public:
    Interstitial(SlottedAdsClient& c, std::string unit) : m_c(c), m_unit(std::move(unit)) {}
    const std::string& adUnitId() const override { return m_unit; }
    void LoadAd(const AdRequest&) override {
        m_c.m_calls.push_back("loadInterstitial");
        if (m_c.m_interstitial != AdState::Idle) return;
        m_c.m_interstitial = AdState::Requested;
        m_c.interstitialRequested();
    }
    bool IsLoaded() const override { return m_c.m_interstitial == AdState::Loaded; }
    void Show() override {
        m_c.m_calls.push_back("showInterstitial");
        // The client's rule is asked only once an interstitial is loaded, so a rule that counts
        // its questions sees no others. A refusal leaves the slot loaded.
        if (m_c.m_interstitial != AdState::Loaded || !m_c.interstitialAllowed()) return;
        m_c.m_interstitial = AdState::Showing;
        m_c.interstitialShown();
    }

private:
    SlottedAdsClient& m_c;
    std::string m_unit;
};

// The video object gets a reference to a client still being built, which works because its
// constructor only stores it.
SlottedAdsClient::SlottedAdsClient(engine::World* world)
    : m_world(world), m_video(std::make_unique<Video>(*this)) {}

// Defined here because destroying m_video needs the full Video class, which the header only
// declares.
SlottedAdsClient::~SlottedAdsClient() = default;

void SlottedAdsClient::initialize(const std::string& appId) {
    m_calls.push_back("initialize " + appId);
}

RewardBasedVideoAd& SlottedAdsClient::rewardBasedVideo() {
    return *m_video;
}

// The caller owns the object returned, but its state stays in the client: every interstitial made
// here reads and moves the same slot.
std::unique_ptr<InterstitialAd> SlottedAdsClient::createInterstitial(const std::string& adUnitId) {
    m_calls.push_back("createInterstitial " + adUnitId);
    // A new object starts unloaded, as the one it replaces is let go.
    m_interstitial = AdState::Idle;
    m_interstitialUnit = adUnitId;
    m_interstitialMade = true;
    return std::make_unique<Interstitial>(*this, adUnitId);
}

void SlottedAdsClient::post(std::function<void()> event) {
    if (m_world)
        m_world->post(std::move(event));
    else
        event();
}

// The handler is copied into the callback, so a callback that runs late never reads the client.
template <class... P, class... A>
void SlottedAdsClient::raise(const std::function<void(P...)>& handler, const A&... args) {
    // An event nobody subscribed to is dropped here and posts nothing.
    if (!handler) return;
    // The arguments are copied as well, so a failure message passed by reference is still there
    // when the callback runs later.
    post([handler, args...] { handler(args...); });
}

void SlottedAdsClient::videoLoaded() {
    assert(m_rewarded == AdState::Requested);
    // The slot moves before the event is raised: without a world the handler runs inside this call
    // and may ask IsLoaded or Show at once.
    m_rewarded = AdState::Loaded;
    raise(m_events.loaded);
}

void SlottedAdsClient::videoFailed(const std::string& message) {
    assert(m_rewarded == AdState::Requested);
    // Back to idle, so the next LoadAd is accepted again.
    m_rewarded = AdState::Idle;
    raise(m_events.failedToLoad, message);
}

void SlottedAdsClient::videoStarted() {
    assert(m_rewarded == AdState::Showing);
    raise(m_events.started);
}

void SlottedAdsClient::videoRewarded(double amount, const std::string& type) {
    assert(m_rewarded == AdState::Showing && !m_granted);
    // The slot stays showing after the reward until videoClosed; the flag limits a showing to one
    // reward.
    m_granted = true;
    raise(m_events.rewarded, amount, type);
}

// Closing early takes the same path: the game then gets the closed event with no rewarded event
// before it.
void SlottedAdsClient::videoClosed() {
    assert(m_rewarded == AdState::Showing);
    m_rewarded = AdState::Idle;
    m_granted = false;
    raise(m_events.closed);
}

void SlottedAdsClient::videoLeftApplication() {
    assert(m_rewarded == AdState::Showing);
    raise(m_events.leftApplication);
}

void SlottedAdsClient::interstitialLoaded() {
    assert(m_interstitial == AdState::Requested);
    // Interstitials raise no events; the game finds out by asking IsLoaded.
    m_interstitial = AdState::Loaded;
}

void SlottedAdsClient::interstitialFailed() {
    assert(m_interstitial == AdState::Requested);
    m_interstitial = AdState::Idle;
}

void SlottedAdsClient::interstitialClosed() {
    assert(m_interstitial == AdState::Showing);
    m_interstitial = AdState::Idle;
}

namespace {

// The match is exact: "loaded" gives AdState::Loaded, while "Loaded" throws.
AdState stateNamed(const std::string& name) {
    for (AdState s : {AdState::Idle, AdState::Requested, AdState::Loaded, AdState::Showing})
        if (name == adStateName(s)) return s;
    throw std::runtime_error("advert state \"" + name +
                             "\" is none of idle, requested, loaded, showing");
}

}  // namespace

nlohmann::json SlottedAdsClient::state() const {
    return {{"kind", clientName()},
            {"rewarded", adStateName(m_rewarded)},
            {"interstitial", adStateName(m_interstitial)},
            {"rewardGranted", m_granted}};
}

// Another client's state is refused before anything changes. Once the kind matches, a missing key
// or an unknown state name throws instead of returning false. The slots are set directly, with no
// event raised and no hook called.
bool SlottedAdsClient::restore(const nlohmann::json& s) {
    if (!s.is_object() || s.value("kind", std::string()) != clientName()) return false;
    m_rewarded = stateNamed(s.at("rewarded").get<std::string>());
    m_interstitial = stateNamed(s.at("interstitial").get<std::string>());
    m_granted = s.at("rewardGranted").get<bool>();
    return true;
}

void SlottedAdsClient::describe(nlohmann::json& out) const {
    out["client"] = clientName();
    out["rewarded"] = adStateName(m_rewarded);
    out["rewardGranted"] = m_granted;
    // Tells "no interstitial made yet" apart from one that is made and idle.
    out["interstitial"] = m_interstitialMade ? adStateName(m_interstitial) : "none";
    out["calls"] = m_calls;
}
