/*
 * Keeps the player's profile in memory and in a JSON file: the constructor loads it, and sign-in,
 * sign-out, a reported score and a first unlock each write the whole of it back. Answers to
 * callers go through World::post and not straight from the call. Screens and unlock notices are
 * not drawn here: the client leaves a request in screenAsked or an id in m_unannounced, and
 * ServiceScreens collects them in its frame().
 */
#include "services/LocalGamesClient.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/Platform.h"
#include "engine/World.h"
#include "state/save/SaveFile.h"

namespace {

// A leaderboard keeps this many scores; older, lower ones fall off.
constexpr size_t kKeptScores = 100;

// The text has a fixed width of 20 characters, and its first ten are the date, which the
// achievement list cuts out to show.
std::string nowUtc() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Reads a profile, or says in `why` what is wrong with it.
bool parseProfile(const nlohmann::json& j, GamesProfile& p, std::string& why) {
    if (!j.is_object()) {
        why = "is not a JSON object";
        return false;
    }
    // value() gives the default for a missing key but throws when the key holds another kind, as
    // get() does. A profile may be half filled by then, so the caller must drop it on false.
    try {
        p.signedIn = j.value("signedIn", false);
        p.name = j.value("name", std::string());
        if (j.contains("achievements"))
            p.achievements = j.at("achievements").get<std::map<std::string, std::string>>();
        if (j.contains("scores"))
            p.scores = j.at("scores").get<std::map<std::string, std::vector<int64_t>>>();
    } catch (const nlohmann::json::exception& e) {
        why = fmt::format("has a field of the wrong kind ({})", e.what());
        return false;
    }
    // The rest of the code relies on best first: loadScores takes the front, and reportScore
    // searches by that order. A file edited by hand need not be in it.
    for (auto& [id, list] : p.scores) std::sort(list.begin(), list.end(), std::greater<>());
    return true;
}

}  // namespace

std::string gamesProfilePath(const std::string& dataFolder) {
    return (dataFolder.empty() ? std::string(".") : dataFolder) + "/profile.json";
}

LocalGamesClient::LocalGamesClient(engine::World& world, std::string dataFolder,
                                   std::string playerName)
    : m_world(world), m_path(gamesProfilePath(dataFolder)), m_playerName(std::move(playerName)) {
    load();
}

void LocalGamesClient::load() {
    std::vector<uint8_t> bytes;
    std::string error;
    switch (readSaveBytes(m_path, bytes, error)) {
        case ReadResult::NoFile:
            return;
        case ReadResult::Failed: {
            // Too large or unreadable: kept, or the first store replaces it.
            const std::string kept = setAside(m_path, nullptr);
            m_world.log.write(fmt::format("games profile: {}; {}starting a new profile", error,
                                          kept.empty() ? "" : kept + ", "));
            return;
        }
        case ReadResult::Read:
            break;
    }
    nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    GamesProfile p;
    // Stands when the parse itself fails; parseProfile replaces it with its own reason otherwise.
    std::string why = "is not JSON";
    if (!j.is_discarded() && parseProfile(j, p, why)) {
        // The member is replaced only by a profile that parsed as a whole, so a bad file leaves
        // the defaults in place.
        m_profile = std::move(p);
        return;
    }
    const std::string kept = setAside(m_path, &bytes);
    m_world.log.write(fmt::format("games profile: {} {}; {}starting a new profile", m_path, why,
                                  kept.empty() ? "" : kept + ", "));
}

void LocalGamesClient::store() {
    nlohmann::json j;
    j["signedIn"] = m_profile.signedIn;
    j["name"] = m_profile.name;
    j["achievements"] = m_profile.achievements;
    j["scores"] = m_profile.scores;
    const std::string text = j.dump(2) + "\n";
    std::string error;
    // The folder comes first, as the file is written into it. If that step fails the write is not
    // tried and error stays empty, which is how the log line tells the two failures apart. The
    // path has a '/' in it because gamesProfilePath puts one before the file name.
    if (!engine::makeFolders(m_path.substr(0, m_path.rfind('/'))) ||
        !writeSaveAtomically(m_path, std::vector<uint8_t>(text.begin(), text.end()), &error))
        m_world.log.write("games profile: " + (error.empty() ? "cannot make " + m_path : error));
}

void LocalGamesClient::authenticate(std::function<void(bool)> done) {
    // Given no name, the player signs in under the profile's, or none: the menu then greets
    // them with a word of its own, which is never stored.
    m_profile.signedIn = true;
    if (!m_playerName.empty()) m_profile.name = m_playerName;
    store();
    m_world.post([done = std::move(done)] {
        if (done) done(true);
    });
}

std::string LocalGamesClient::avatar() const {
    // The front end draws the picture from the name (an initial on a colour of its own).
    return m_profile.signedIn ? "avatar:" + m_profile.name : "";
}

void LocalGamesClient::loadScores(const std::string& leaderboardId,
                                  std::function<void(int64_t)> done) {
    // find() and not [], so that asking for a board without scores does not add an empty one to
    // the profile.
    auto it = m_profile.scores.find(leaderboardId);
    // The player's own entry is their best score; none yet reads as 0.
    int64_t best = it == m_profile.scores.end() || it->second.empty() ? 0 : it->second.front();
    m_world.post([done = std::move(done), best] {
        if (done) done(best);
    });
}

void LocalGamesClient::reportScore(int64_t score, const std::string& leaderboardId) {
    auto& list = m_profile.scores[leaderboardId];
    // The list runs from high to low, hence greater. An equal score goes after those already
    // there: 70 reported to 90, 70, 40 gives 90, 70, 70, 40.
    list.insert(std::upper_bound(list.begin(), list.end(), score, std::greater<>()), score);
    // The lowest entry drops off the end. When 100 are kept, a new score no better than the last
    // is itself the one cut.
    if (list.size() > kKeptScores) list.resize(kKeptScores);
    store();
}

void LocalGamesClient::reportProgress(const std::string& achievementId, double progress) {
    // Partial progress is not kept; an achievement is stored only once it reaches 100.
    if (progress < 100 || achievementId.empty()) return;
    // emplace leaves an id that is already there alone, so a repeated report keeps the first
    // unlock time and raises no second notice.
    if (!m_profile.achievements.emplace(achievementId, nowUtc()).second) return;
    m_unannounced.push_back(achievementId);
    store();
}

std::vector<std::string> LocalGamesClient::takeUnlocked() {
    return std::exchange(m_unannounced, {});
}

void LocalGamesClient::showLeaderboard(const std::string& leaderboardId) {
    // There is one slot for a request, so a second one made before it is collected replaces the
    // first.
    screenAsked = "leaderboard";
    screenLeaderboard = leaderboardId;
}

void LocalGamesClient::showAchievements() {
    screenAsked = "achievements";
}

void LocalGamesClient::signOut() {
    // Only the flag changes: name, achievements and scores stay in the profile for the next
    // sign-in.
    m_profile.signedIn = false;
    store();
}

void LocalGamesClient::describe(nlohmann::json& out) const {
    out["client"] = "local";
    out["signedIn"] = m_profile.signedIn;
    out["name"] = m_profile.name;
    out["achievements"] = m_profile.achievements;
    out["scores"] = m_profile.scores;
    out["screenAsked"] = screenAsked;
}

void GamesServiceLink::created() {
    // A client already in place is kept, along with its state.
    if (m_client) return;
    const engine::Platform& p = world().platform;
    if (p.services == "scripted")
        m_client = std::make_unique<ScriptedGamesClient>(&world());
    else
        m_client = std::make_unique<LocalGamesClient>(world(), p.dataFolder, p.playerName);
}
