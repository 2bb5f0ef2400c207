/*
 * Plays the part of an advertising network with timers and a list of adverts supplied by the game.
 * A request sets a waiting time, advance() counts it down and then fills or fails the slot, and a
 * shown advert holds the game paused until close(). Nothing requested arrives unless advance()
 * keeps being called. The base class keeps the slot states; this class adds the timers, the chosen
 * adverts and the interstitial rule.
 */
#include "services/HouseAdsClient.h"

#include "engine/World.h"

namespace {

// The warnings are gathered while the policy is built and written to the world's log afterwards.
InterstitialPolicy makePolicy(engine::World& world, const HouseAdsOptions& o) {
    std::vector<std::string> warnings;
    InterstitialPolicy p(o.interstitialRules, o.policyFile, &warnings);
    for (const auto& w : warnings) world.log.write(w);
    return p;
}

}  // namespace

// For example, "saves" gives "saves/adverts.json" and an empty folder gives "./adverts.json".
std::string advertPolicyPath(const std::string& dataFolder) {
    return (dataFolder.empty() ? std::string(".") : dataFolder) + "/adverts.json";
}

// The policy is built from m_options, since the parameter has been moved from by then. This relies
// on m_options being declared before m_policy in the class.
HouseAdsClient::HouseAdsClient(engine::World& world, HouseAdsOptions options, Adverts adverts)
    : SlottedAdsClient(&world),
      m_world(world),
      m_options(std::move(options)),
      m_adverts(std::move(adverts)),
      m_policy(makePolicy(world, m_options)) {}

// Works the flag out from both slots, so the same call starts and ends the pause. It must run
// after the slot has changed state.
void HouseAdsClient::pauseGame() {
    m_world.time.paused = rewarded() == AdState::Showing || interstitial() == AdState::Showing;
}

bool HouseAdsClient::interstitialAllowed() {
    std::string error;
    const bool allowed = m_policy.ask(&error);
    // A problem reported by the policy is only logged; its answer stands.
    if (!error.empty()) m_world.log.write(error);
    return allowed;
}

bool HouseAdsClient::pick(size_t& index) {
    const std::vector<HouseAdvert> list = m_adverts ? m_adverts() : std::vector<HouseAdvert>{};
    if (list.empty()) return false;
    // Videos and interstitials share one counter, so they take turns through the same list. With 3
    // adverts and m_next at 4, the index is 1 and m_next becomes 5. An empty list leaves the
    // counter alone.
    index = m_next++ % list.size();
    return true;
}

// The advert is written again when it shows, so it speaks the language chosen since it loaded;
// if the list has changed so much that the pick is gone, the loaded one shows.
HouseAdvert HouseAdsClient::advertAt(size_t index, const HouseAdvert& fallback) const {
    const std::vector<HouseAdvert> list = m_adverts ? m_adverts() : std::vector<HouseAdvert>{};
    // Only the position is checked: with two adverts left, pick 3 falls back, while pick 1 shows
    // whatever now stands second.
    return index < list.size() ? list[index] : fallback;
}

void HouseAdsClient::advance(float seconds) {
    // The policy's clock runs on every call, whether or not an advert is loading or showing.
    m_policy.advance(seconds);
    if (rewarded() == AdState::Requested) {
        // With 3 seconds to load and steps of 0.5, the sixth call reaches 0 and settles the
        // request.
        m_videoLoadLeft -= seconds;
        if (m_videoLoadLeft <= 0) {
            // The advert is picked when the load ends, not when it was requested, so it reflects
            // what can be advertised at that moment.
            if (pick(m_videoPick)) {
                m_videoAdvert = advertAt(m_videoPick, {});
                videoLoaded();
            } else {
                videoFailed(kNothingToAdvertise);
            }
        }
    }
    // Separate from the video's check, because both slots can be loading at once.
    if (interstitial() == AdState::Requested) {
        m_interstitialLoadLeft -= seconds;
        if (m_interstitialLoadLeft <= 0) {
            if (pick(m_interstitialPick)) {
                m_interstitialAdvert = advertAt(m_interstitialPick, {});
                interstitialLoaded();
            } else {
                interstitialFailed();
            }
        }
    }
    if (rewarded() == AdState::Showing) {
        // The video starts playing in the frame after it opened; its time counts from there.
        if (m_startPending) {
            m_startPending = false;
            videoStarted();
        } else if (!rewardGranted()) {
            // Counting stops once the reward is granted, so it is granted once. With 15 seconds
            // and steps of 0.5, the first call after opening only starts the video and the 31st
            // grants the reward.
            m_countdown -= seconds;
            if (m_countdown <= 0) {
                // Keeps secondsLeft() from going below zero when a step overshoots.
                m_countdown = 0;
                videoRewarded(m_options.rewardAmount, m_options.rewardType);
            }
        }
    }
}

// The base class has already set the slot to showing, so pauseGame() here stops the game.
void HouseAdsClient::rewardedShown() {
    m_showing = advertAt(m_videoPick, m_videoAdvert);
    m_countdown = m_options.rewardedSeconds;
    m_startPending = true;
    pauseGame();
}

void HouseAdsClient::interstitialShown() {
    m_showing = advertAt(m_interstitialPick, m_interstitialAdvert);
    pauseGame();
}

// Closes one advert per call, the video first. The pause is worked out again at the end, so it
// lifts only when neither slot is showing.
void HouseAdsClient::close() {
    if (rewarded() == AdState::Showing) {
        // Cleared for a video closed before the frame in which it would have started.
        m_startPending = false;
        m_countdown = 0;
        videoClosed();
    } else if (interstitial() == AdState::Showing) {
        interstitialClosed();
    }
    pauseGame();
}

void HouseAdsClient::followLink() {
    if (rewarded() != AdState::Showing && interstitial() != AdState::Showing) return;
    if (m_world.platform.openURL && !m_options.linkAddress.empty())
        m_world.platform.openURL(m_options.linkAddress);
    // Only the video has an event for it; the advert stays open behind the browser.
    if (rewarded() == AdState::Showing) videoLeftApplication();
}

namespace {

nlohmann::json advertJson(const HouseAdvert& a) {
    return {{"picture", a.picture}, {"title", a.title}, {"text", a.text}};
}

// Reads what advertJson() writes; a missing key throws.
HouseAdvert advertFrom(const nlohmann::json& j) {
    return {j.at("picture").get<std::string>(), j.at("title").get<std::string>(),
            j.at("text").get<std::string>()};
}

}  // namespace

// Adds this client's fields to the base object under the keys restore() reads. The adverts are
// saved whole beside their picks, because they are the fallback when the list no longer reaches a
// pick.
nlohmann::json HouseAdsClient::state() const {
    nlohmann::json s = SlottedAdsClient::state();
    s["videoLoadLeft"] = m_videoLoadLeft;
    s["interstitialLoadLeft"] = m_interstitialLoadLeft;
    s["countdown"] = m_countdown;
    s["startPending"] = m_startPending;
    s["next"] = m_next;
    s["videoPick"] = m_videoPick;
    s["interstitialPick"] = m_interstitialPick;
    s["videoAdvert"] = advertJson(m_videoAdvert);
    s["interstitialAdvert"] = advertJson(m_interstitialAdvert);
    s["showing"] = advertJson(m_showing);
    s["policy"] = m_policy.state();
    return s;
}

bool HouseAdsClient::restore(const nlohmann::json& s) {
    // The base checks the kind first, so on false none of the fields below have been touched.
    if (!SlottedAdsClient::restore(s)) return false;
    m_videoLoadLeft = s.at("videoLoadLeft").get<float>();
    m_interstitialLoadLeft = s.at("interstitialLoadLeft").get<float>();
    m_countdown = s.at("countdown").get<float>();
    m_startPending = s.at("startPending").get<bool>();
    m_next = s.at("next").get<size_t>();
    m_videoPick = s.at("videoPick").get<size_t>();
    m_interstitialPick = s.at("interstitialPick").get<size_t>();
    m_videoAdvert = advertFrom(s.at("videoAdvert"));
    m_interstitialAdvert = advertFrom(s.at("interstitialAdvert"));
    m_showing = advertFrom(s.at("showing"));
    // A state without a policy entry is accepted, and the policy then keeps its present counts.
    if (s.contains("policy")) m_policy.restore(s["policy"]);
    // The pause follows from the restored slots, so it is worked out here and not saved.
    pauseGame();
    return true;
}

void HouseAdsClient::describe(nlohmann::json& out) const {
    SlottedAdsClient::describe(out);
    // The timer keeps its last value once a load is over, for example -0.01, so it is reported
    // only while a request is waiting.
    out["rewardedLoadLeft"] = rewarded() == AdState::Requested ? m_videoLoadLeft : 0;
    out["interstitialLoadLeft"] = interstitial() == AdState::Requested ? m_interstitialLoadLeft : 0;
    out["secondsLeft"] = m_countdown;
    const bool showing = rewarded() == AdState::Showing || interstitial() == AdState::Showing;
    // m_showing still holds the last advert after it closes, so the title is given only while one
    // is up.
    out["advert"] = showing ? m_showing.title : "";
    out["gamePaused"] = m_world.time.paused;
    out["levelStarts"] = m_policy.starts();
    out["lastShownStart"] = m_policy.lastShownStart();
}
