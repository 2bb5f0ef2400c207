#pragma once
// The menu's link to the games service: sign-in and sign-out, the player's name, avatar and
// leaderboard score, achievements, and the service's own screens. The client it talks to lives
// on "Game_Master" (GamesServiceLink), so its state outlives the menu scene.
//
// Lifecycle:
//   created()  the client from "Game_Master"
//   start()    textButtonAccount shows the sign-in word "K4"
#include <array>
#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "services/GamesClient.h"
#include "state/Services.h"

class RUK_GoogleAccount : public engine::Component, public AccountService {
public:
    AccountMenu* menu = nullptr;
    std::string userName;
    int score = 0;
    std::string empty;
    std::string logButton;
    std::string logOutButton;

    std::string leaderboardId;
    std::array<std::string, 11> achievementIds;  // achievementId1 to achievementId11

    void created() override;
    void start() override;

    void Signin() override;
    void Signout();
    void signSystem();
    void getScores();
    void setNewScore(int newScore) override;
    void reportAchievement(const std::string& code) override;
    void showLadderboard();
    void showAchieves();
    engine::Sequence getImage();
    std::string achievementId(int n) const override;
    void languageChanged() override;

    // Asked afresh each time: a test may give "Game_Master" another client.
    GamesServiceClient& client() const { return m_link ? m_link->client() : m_offline; }

    const char* dumpSection() const override { return "account"; }
    void dumpFields(nlohmann::json& out) const override;

private:
    void signinResult(bool success);
    GamesServiceLink* m_link = nullptr;
    mutable ScriptedGamesClient m_offline;  // when no "Game_Master" carries a client (tests)
};
