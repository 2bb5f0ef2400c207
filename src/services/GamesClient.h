#pragma once
// The games-service client that RUK_GoogleAccount talks to, shaped like the operations it
// uses, and the scripted client for tests and automation. The shipped client is
// LocalGamesClient; GamesServiceLink picks one by the platform's `services`.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Object.h"
#include "engine/World.h"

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

// Records every request and answers as told: each sign-in with `signinAnswer` (posted, as a
// real client answers), or, while that is "hold", not until answerSignin. Scores read as
// `scoreValue`; no avatar until `avatarName` is set. Scripts tell it through `service ...`
// (script()).
class ScriptedGamesClient : public GamesServiceClient {
public:
    explicit ScriptedGamesClient(engine::World* world = nullptr) : m_world(world) {}
    std::vector<std::string> calls;
    std::vector<std::string> achievements;  // in the order reported
    std::vector<int64_t> scores;            // in the order submitted
    std::string signinAnswer = "fail";      // "ok", "fail" or "hold"
    std::string name = "Player";
    std::string avatarName;
    int64_t scoreValue = 0;
    bool in = false;

    void initialize() override { calls.push_back("initialize"); }
    void setDebugLog(bool on) override { calls.push_back(on ? "debugLog on" : "debugLog off"); }
    void activate() override { calls.push_back("activate"); }
    void authenticate(std::function<void(bool)> done) override {
        calls.push_back("authenticate");
        m_waiting.push_back(std::move(done));
        if (signinAnswer != "hold") answerSignin(signinAnswer == "ok");
    }
    // Answers the oldest sign-in still waiting; false when none is.
    bool answerSignin(bool ok) {
        if (m_waiting.empty()) return false;
        auto done = std::move(m_waiting.front());
        m_waiting.erase(m_waiting.begin());
        if (ok) in = true;
        auto answer = [done = std::move(done), ok] {
            if (done) done(ok);
        };
        if (m_world)
            m_world->post(std::move(answer));
        else
            answer();
        return true;
    }
    size_t signinsWaiting() const { return m_waiting.size(); }
    // A script's `service` words (checked by the script's parser): returns an error text, or
    // "" when done.
    std::string script(const std::vector<std::string>& args);
    bool authenticated() const override { return in; }
    std::string userName() const override { return in ? name : ""; }
    std::string avatar() const override { return in ? avatarName : ""; }
    void loadScores(const std::string& id, std::function<void(int64_t)> done) override {
        calls.push_back("loadScores " + id);
        if (!in) return;
        int64_t v = scoreValue;
        auto answer = [done = std::move(done), v] {
            if (done) done(v);
        };
        if (m_world)
            m_world->post(std::move(answer));
        else
            answer();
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
    void signOut() override {
        calls.push_back("signOut");
        in = false;
    }
    void describe(nlohmann::json& out) const override {
        out["client"] = "scripted";
        out["signedIn"] = in;
        out["signinAnswer"] = signinAnswer;
        out["signinsWaiting"] = m_waiting.size();
        out["achievements"] = achievements;
        out["scores"] = scores;
        out["calls"] = calls;
    }

private:
    engine::World* m_world;
    std::vector<std::function<void(bool)>> m_waiting;
};

// Keeps the games-service client on "Game_Master", so its sign-in state and what it was asked
// outlive the menu scene, as a platform client's would. The client is made when the link is:
// the platform's `services` "scripted" gives the scripted client, anything else the local one.
class GamesServiceLink : public engine::Component {
public:
    void created() override;
    GamesServiceClient& client() const { return *m_client; }
    void setClient(std::unique_ptr<GamesServiceClient> c) { m_client = std::move(c); }

private:
    std::unique_ptr<GamesServiceClient> m_client;
};

// Makes `service ...` script lines reach the scripted client on "Game_Master" (World's
// scriptHooks), with a message naming what is missing when there is none.
void registerServiceScript(engine::World& world);
