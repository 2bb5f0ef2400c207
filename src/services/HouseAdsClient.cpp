#include "services/HouseAdsClient.h"

#include "engine/World.h"

HouseAdsClient::HouseAdsClient(engine::World& world, HouseAdsOptions options, Adverts adverts)
    : SlottedAdsClient(&world),
      m_world(world),
      m_options(std::move(options)),
      m_adverts(std::move(adverts)) {}

bool HouseAdsClient::pick(size_t& index) {
    const std::vector<HouseAdvert> list = m_adverts ? m_adverts() : std::vector<HouseAdvert>{};
    if (list.empty()) return false;
    index = m_next++ % list.size();
    return true;
}

// The advert is written again when it shows, so it speaks the language chosen since it loaded;
// if the list has changed so much that the pick is gone, the loaded one shows.
HouseAdvert HouseAdsClient::advertAt(size_t index, const HouseAdvert& fallback) const {
    const std::vector<HouseAdvert> list = m_adverts ? m_adverts() : std::vector<HouseAdvert>{};
    return index < list.size() ? list[index] : fallback;
}

void HouseAdsClient::advance(float seconds) {
    if (rewarded() == AdState::Requested) {
        m_videoLoadLeft -= seconds;
        if (m_videoLoadLeft <= 0) {
            if (pick(m_videoPick)) {
                m_videoAdvert = advertAt(m_videoPick, {});
                videoLoaded();
            } else {
                videoFailed(kNothingToAdvertise);
            }
        }
    }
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
            m_countdown -= seconds;
            if (m_countdown <= 0) {
                m_countdown = 0;
                videoRewarded(m_options.rewardAmount, m_options.rewardType);
            }
        }
    }
}

void HouseAdsClient::rewardedShown() {
    m_showing = advertAt(m_videoPick, m_videoAdvert);
    m_countdown = m_options.rewardedSeconds;
    m_startPending = true;
}

void HouseAdsClient::interstitialShown() {
    m_showing = advertAt(m_interstitialPick, m_interstitialAdvert);
}

void HouseAdsClient::close() {
    if (rewarded() == AdState::Showing) {
        m_startPending = false;
        m_countdown = 0;
        videoClosed();
    } else if (interstitial() == AdState::Showing) {
        interstitialClosed();
    }
}

void HouseAdsClient::followLink() {
    if (rewarded() != AdState::Showing && interstitial() != AdState::Showing) return;
    if (m_world.platform.openURL && !m_options.linkAddress.empty())
        m_world.platform.openURL(m_options.linkAddress);
    // Only the video has an event for it; the advert stays open behind the browser.
    if (rewarded() == AdState::Showing) videoLeftApplication();
}

void HouseAdsClient::describe(nlohmann::json& out) const {
    SlottedAdsClient::describe(out);
    out["rewardedLoadLeft"] = rewarded() == AdState::Requested ? m_videoLoadLeft : 0;
    out["interstitialLoadLeft"] = interstitial() == AdState::Requested ? m_interstitialLoadLeft : 0;
    out["secondsLeft"] = m_countdown;
    const bool showing = rewarded() == AdState::Showing || interstitial() == AdState::Showing;
    out["advert"] = showing ? m_showing.title : "";
}
