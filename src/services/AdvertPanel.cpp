/*
 * Once a frame, moves the house client's timers on and then copies the advert it is showing into
 * the panel's widgets, with the countdown parts for videos only.
 */
#include "services/AdvertPanel.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/World.h"
#include "state/RUK_GameMaster.h"

void AdvertPanel::frame() {
    // Done first, so everything below reads this frame's state. Unscaled time is used because the
    // countdown has to run while the game is paused.
    client->advance(world().time.unscaledDeltaTime);
    const bool video = client->rewarded() == AdState::Showing;
    const bool shown = video || client->interstitial() == AdState::Showing;
    if (panel->activeSelf() != shown) panel->setActive(shown);
    if (!shown) return;
    const RUK_GameMaster* gm = RUK_GameMaster::gameMaster;
    // Without a game master the key itself is shown.
    auto word = [gm](const char* key) { return gm ? gm->getWord(key) : std::string(key); };
    const HouseAdvert& ad = client->advert();
    tag->text = word("AD_TAG");
    picture->sprite = ad.picture;
    title->text = ad.title;
    text->text = ad.text;
    closeText->text = word("J8");
    linkText->text = word("AD_LINK");
    countdown->object().setActive(video);
    countdownBar->object().parent()->setActive(video);
    const bool counting = video && !client->rewardGranted();
    closeNote->object().setActive(counting);
    if (video) {
        const float total = client->options().rewardedSeconds;
        const float left = client->secondsLeft();
        // Rounds up, so 0.3 seconds left reads 1. The small slack keeps float error from adding a
        // second: 14.00005 reads 14, not 15.
        countdown->text = counting ? fmt::format("{} {} {}", word("AD_REWARD_IN"),
                                                 int(std::ceil(left - 1e-4f)), word("TXT_SECONDS"))
                                   : word("AD_EARNED");
        // With 5 of 15 seconds left the bar is two thirds full; a video of no length shows it full
        // and avoids dividing by zero.
        countdownBar->fillAmount = total > 0 ? 1 - left / total : 1;
        closeNote->text = word("AD_EARLY");
    }
}
