#pragma once
// The interfaces through which the game asks its outside services, declared here so that both
// the layer that asks (battle, menu) and the one that answers (services) can see them.
#include "engine/Object.h"

// The advertising controller on "Game_Master" (RUK_Admob, which the services layer brings), as
// the menu and the battle see it: the flags its client's events set, polled every frame, and
// the adverts it shows.
class AdsController : public engine::Component {
public:
    bool adIsReady = false;
    bool adClosedReward = false;
    bool adClosedNoReward = false;

    virtual void loadInterstitial() = 0;
    virtual void ClickInterstitial() = 0;
    virtual void ShowRewardedVideo() = 0;
};
