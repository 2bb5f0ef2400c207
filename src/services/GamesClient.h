#pragma once
// The games-service client that RUK_GoogleAccount talks to, shaped like the operations it
// uses, and the shipped default: a client that reaches no service. It records every request,
// answers every sign-in with "not signed in", and never has scores to read.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Object.h"

class GamesServiceClient {
public:
    virtual ~GamesServiceClient() = default;
    virtual void initialize() = 0;  // the client's default configuration
    virtual void setDebugLog(bool on) = 0;
    virtual void activate() = 0;
    // The answer comes back through `done`, with the success flag.
    virtual void authenticate(std::function<void(bool)> done) = 0;
    virtual bool authenticated() const = 0;
    virtual std::string userName() const = 0;
    // The local user's avatar as a picture name; empty while there is none.
    virtual std::string avatar() const = 0;
    // The player's own entry of the leaderboard: one row, public, all time.
    virtual void loadScores(const std::string& leaderboardId,
                            std::function<void(int64_t)> done) = 0;
    virtual void reportScore(int64_t score, const std::string& leaderboardId) = 0;
    virtual void reportProgress(const std::string& achievementId, double progress) = 0;
    virtual void setPopupTop() = 0;
    virtual void showLeaderboard(const std::string& leaderboardId) = 0;
    virtual void showAchievements() = 0;
    virtual void signOut() = 0;
    // What the client was asked and knows, for the dump.
    virtual void describe(nlohmann::json& out) const = 0;
};

class RecordingGamesClient : public GamesServiceClient {
public:
    std::vector<std::string> calls;
    std::vector<std::string> achievements;  // in the order reported
    std::vector<int64_t> scores;            // in the order submitted

    void initialize() override { calls.push_back("initialize"); }
    void setDebugLog(bool on) override { calls.push_back(on ? "debugLog on" : "debugLog off"); }
    void activate() override { calls.push_back("activate"); }
    void authenticate(std::function<void(bool)> done) override {
        calls.push_back("authenticate");
        if (done) done(false);
    }
    bool authenticated() const override { return false; }
    std::string userName() const override { return {}; }
    std::string avatar() const override { return {}; }
    void loadScores(const std::string& id, std::function<void(int64_t)>) override {
        calls.push_back("loadScores " + id);
    }
    void reportScore(int64_t score, const std::string& id) override {
        calls.push_back("reportScore " + std::to_string(score) + " " + id);
        scores.push_back(score);
    }
    void reportProgress(const std::string& id, double progress) override {
        calls.push_back("reportProgress " + id + " " + std::to_string(int(progress)));
        achievements.push_back(id);
    }
    void setPopupTop() override { calls.push_back("setPopupTop"); }
    void showLeaderboard(const std::string& id) override {
        calls.push_back("showLeaderboard " + id);
    }
    void showAchievements() override { calls.push_back("showAchievements"); }
    void signOut() override { calls.push_back("signOut"); }
    void describe(nlohmann::json& out) const override {
        out["client"] = "recording";
        out["signedIn"] = false;
        out["achievements"] = achievements;
        out["scores"] = scores;
        out["calls"] = calls;
    }
};

// Keeps the games-service client on "Game_Master", so its sign-in state and what it was asked
// outlive the menu scene, as a platform client's would.
class GamesServiceLink : public engine::Component {
public:
    GamesServiceLink() : m_client(std::make_unique<RecordingGamesClient>()) {}
    GamesServiceClient& client() const { return *m_client; }
    void setClient(std::unique_ptr<GamesServiceClient> c) { m_client = std::move(c); }

private:
    std::unique_ptr<GamesServiceClient> m_client;
};
