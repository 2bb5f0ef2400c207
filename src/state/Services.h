#pragma once
// The interfaces through which the game asks its outside services, declared here so that both
// the layer that asks (battle, menu) and the one that answers (services) can see them.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Ui.h"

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

// What the menu asks of the games-service account (RUK_GoogleAccount): sign-in at every menu
// start, achievements and the leaderboard score.
class AccountService {
public:
    virtual ~AccountService() = default;
    virtual void Signin() = 0;
    virtual void reportAchievement(const std::string& code) = 0;
    virtual void setNewScore(int score) = 0;
    // The identifier the games service gave achievement n (the settings achievementId1 to
    // achievementId11).
    virtual std::string achievementId(int n) const = 0;
    // The language was just chosen: texts the account set before take it too.
    virtual void languageChanged() = 0;
};

// What the account asks of the menu it sits in (RUK_Menu): the account window, floating texts
// in the menu's named colours, the chosen language's words, and the account button's parts.
class AccountMenu {
public:
    static constexpr engine::Color red{1, 0, 0, 1};
    static constexpr engine::Color green{0, 1, 0, 1};
    static constexpr engine::Color blue{0, 0, 1, 1};
    static constexpr engine::Color white{1, 1, 1, 1};
    static constexpr engine::Color yellow{1, 0.92156863f, 0.015686275f, 1};

    virtual ~AccountMenu() = default;
    virtual void openAccount() = 0;
    virtual void closeAccount() = 0;
    virtual void showFlotatingText(const std::string& text, engine::Color color, int parent) = 0;
    // The same for a text made of words: made again in the new language if it changes while
    // the text is up.
    virtual void showFlotatingText(std::function<std::string()> compose, engine::Color color,
                                   int parent) = 0;
    virtual std::string accountWord(const std::string& key) const = 0;
    virtual engine::Image* accountButton() const = 0;      // buttonAccount
    virtual engine::Label* accountButtonText() const = 0;  // textButtonAccount
    virtual engine::Image* accountAvatar() const = 0;      // imageAccount
};
