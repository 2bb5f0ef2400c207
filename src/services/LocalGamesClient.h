#pragma once
// The shipped games service: no network, a player profile in the data folder (profile.json,
// written like the save). It signs in the player under the name it was given, keeps each
// achievement's unlock time and the leaderboards' scores, and answers through World::post, on
// the main thread between frames, as a platform client would. userName() is empty for a player
// signed in without a name.
//
// A profile that does not load (not JSON, larger than a save may be, unreadable) is set aside
// as profile.json.damaged (never over an earlier copy) with a log line before anything is
// written over it, and the player starts a fresh one; what is not a regular file (a named
// pipe) is refused without being opened. Nothing stops the game.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "services/GamesClient.h"

namespace engine {
class World;
}

struct GamesProfile {
    bool signedIn = false;
    std::string name;
    std::map<std::string, std::string> achievements;     // id -> unlock time, UTC ISO 8601
    std::map<std::string, std::vector<int64_t>> scores;  // leaderboard id -> best first
};

// Where the profile lives in a data folder ("" is the working folder).
std::string gamesProfilePath(const std::string& dataFolder);

class LocalGamesClient : public GamesServiceClient {
public:
    // `playerName` is the name the next sign-in takes; empty (the system gave none), the sign-in
    // keeps the profile's name, and a new profile has none.
    LocalGamesClient(engine::World& world, std::string dataFolder, std::string playerName);

    void initialize() override {}
    void setDebugLog(bool) override {}
    void activate() override {}
    void authenticate(std::function<void(bool)> done) override;
    bool authenticated() const override { return m_profile.signedIn; }
    std::string userName() const override { return m_profile.signedIn ? m_profile.name : ""; }
    std::string avatar() const override;
    void loadScores(const std::string& leaderboardId, std::function<void(int64_t)> done) override;
    void reportScore(int64_t score, const std::string& leaderboardId) override;
    void reportProgress(const std::string& achievementId, double progress) override;
    void setPopupTop() override {}
    void showLeaderboard(const std::string& leaderboardId) override;
    void showAchievements() override;
    void signOut() override;
    void describe(nlohmann::json& out) const override;

    const GamesProfile& profile() const { return m_profile; }
    // Achievements unlocked and not yet announced, oldest first; the notice takes them.
    std::vector<std::string> takeUnlocked();
    // The screen last asked for ("leaderboard", "achievements"), cleared by whoever shows it.
    std::string screenAsked;
    std::string screenLeaderboard;

private:
    void load();
    void store();
    engine::World& m_world;
    std::string m_path;
    std::string m_playerName;
    GamesProfile m_profile;
    std::vector<std::string> m_unannounced;
};
