#pragma once
// The interfaces through which the game asks its outside services, declared here so that both
// the layer that asks (battle, menu) and the one that answers (services) can see them.

// What the level asks of the advertising controller on "Game_Master" (RUK_Admob, which the
// services layer brings): whether a rewarded video is ready, and to show it.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual bool adIsReady() const = 0;
    virtual void ShowRewardedVideo() = 0;
};
