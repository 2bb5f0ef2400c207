#include "services/RUK_GoogleAccount.h"

#include "engine/World.h"

void RUK_GoogleAccount::created() {
    engine::Object* gm = world().find("Game_Master");
    GamesServiceLink* link = gm ? gm->get<GamesServiceLink>() : nullptr;
    m_client = link ? &link->client() : &m_offline;
}

void RUK_GoogleAccount::start() {
    menu->accountButtonText()->text = menu->accountWord("K4");
}

void RUK_GoogleAccount::Signin() {
    m_client->initialize();
    m_client->setDebugLog(false);
    m_client->activate();
    m_client->authenticate([this](bool success) { signinResult(success); });
}

void RUK_GoogleAccount::signinResult(bool success) {
    if (!success) {
        menu->showFlotatingText(menu->accountWord("K7"), AccountMenu::red, 0);
        return;
    }
    userName = m_client->userName();
    startSequence(getImage());
    menu->showFlotatingText(menu->accountWord("K6") + " " + userName, AccountMenu::green, 0);
    m_client->setPopupTop();
    menu->closeAccount();
    menu->accountButton()->sprite = logOutButton;
    menu->accountButtonText()->text = menu->accountWord("K5");
    getScores();
}

void RUK_GoogleAccount::getScores() {
    m_client->loadScores(leaderboardId, [this](int64_t value) {
        score = int(value);
        menu->showFlotatingText("Score " + std::to_string(value), AccountMenu::blue, 0);
    });
}

void RUK_GoogleAccount::setNewScore(int newScore) {
    m_client->reportScore(newScore, leaderboardId);
}

void RUK_GoogleAccount::Signout() {
    m_client->signOut();
    menu->accountAvatar()->sprite = empty;
    menu->closeAccount();
    menu->showFlotatingText(menu->accountWord("K8") + " " + userName, AccountMenu::green, 0);
    menu->accountButton()->sprite = logButton;
    menu->accountButtonText()->text = menu->accountWord("K4");
}

void RUK_GoogleAccount::signSystem() {
    if (m_client->authenticated())
        Signout();
    else
        Signin();
}

void RUK_GoogleAccount::reportAchievement(const std::string& code) {
    m_client->reportProgress(code, 100);
}

void RUK_GoogleAccount::showLadderboard() {
    if (m_client->authenticated())
        m_client->showLeaderboard(leaderboardId);
    else
        menu->openAccount();
}

void RUK_GoogleAccount::showAchieves() {
    if (m_client->authenticated())
        m_client->showAchievements();
    else
        menu->openAccount();
}

engine::Sequence RUK_GoogleAccount::getImage() {
    while (m_client->avatar().empty()) co_await engine::nextFrame();
    menu->accountAvatar()->sprite = m_client->avatar();
}

std::string RUK_GoogleAccount::achievementId(int n) const {
    return n >= 1 && n <= int(achievementIds.size()) ? achievementIds[size_t(n - 1)] : "";
}

void RUK_GoogleAccount::languageChanged() {
    menu->accountButtonText()->text = menu->accountWord(m_client->authenticated() ? "K5" : "K4");
}

void RUK_GoogleAccount::dumpFields(nlohmann::json& out) const {
    out["userName"] = userName;
    out["score"] = score;
    out["leaderboardId"] = leaderboardId;
    m_client->describe(out);
}
