#pragma once
// What the menu asks of the games-service account (RUK_GoogleAccount, which the services
// layer brings): sign-in at every menu start, achievements and the leaderboard score.
#include <string>

class AccountService {
public:
    virtual ~AccountService() = default;
    virtual void Signin() = 0;
    virtual void reportAchievement(const std::string& code) = 0;
    virtual void setNewScore(int score) = 0;
    // The identifier the games service gave achievement n (the settings achievementId1 to
    // achievementId11).
    virtual std::string achievementId(int n) const = 0;
};
