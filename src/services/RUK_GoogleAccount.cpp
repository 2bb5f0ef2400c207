/*
 * Drives the account part of the menu from the games client. signSystem() is the switch: it signs
 * out a player who is signed in, and otherwise starts a sign-in whose answer arrives later in
 * signinResult(). A successful answer updates the button and greeting, starts the wait for the
 * avatar and asks for the score, which comes back through a callback of its own. Callbacks hold a
 * Ref to this component and test it before touching the menu.
 */
#include "services/RUK_GoogleAccount.h"

#include "engine/Ref.h"
#include "engine/World.h"

namespace {

// The player's name in a greeting: the service's, or the words' own for a player it has no
// name of.
std::string greetingName(AccountMenu* menu, const std::string& name) {
    return name.empty() ? menu->accountWord("TXT_PLAYER") : name;
}

}  // namespace

void RUK_GoogleAccount::created() {
    engine::Object* gm = world().find("Game_Master");
    // Without the object or its link, client() falls back to m_offline, so the calls below need no
    // null check.
    m_link = gm ? gm->get<GamesServiceLink>() : nullptr;
}

void RUK_GoogleAccount::start() {
    menu->accountButtonText()->text = menu->accountWord("K4");
}

void RUK_GoogleAccount::Signin() {
    client().initialize();
    client().setDebugLog(false);
    client().activate();
    // A service may answer after the menu has gone (a slow sign-in, a battle entered
    // meanwhile): the answer is then for nobody.
    engine::Ref<RUK_GoogleAccount> self = this;
    client().authenticate([self](bool success) {
        if (self) self->signinResult(success);
    });
}

void RUK_GoogleAccount::signinResult(bool success) {
    if (!success) {
        menu->showFlotatingText([m = menu] { return m->accountWord("K7"); }, AccountMenu::red, 0);
        return;
    }
    userName = client().userName();
    // Runs as a sequence because the picture may come some frames after the sign-in; the greeting
    // does not wait for it.
    startSequence(getImage());
    menu->showFlotatingText(
        [m = menu, name = userName] { return m->accountWord("K6") + " " + greetingName(m, name); },
        AccountMenu::green, 0);
    client().setPopupTop();
    menu->closeAccount();
    menu->accountButton()->sprite = logOutButton;
    menu->accountButtonText()->text = menu->accountWord("K5");
    getScores();
}

void RUK_GoogleAccount::getScores() {
    engine::Ref<RUK_GoogleAccount> self = this;
    client().loadScores(leaderboardId, [self](int64_t value) {
        if (!self) return;
        // The field is an int, while the message below shows the full 64-bit value.
        self->score = int(value);
        self->menu->showFlotatingText(
            [m = self->menu, value] {
                return m->accountWord("TXT_SCORE") + " " + std::to_string(value);
            },
            AccountMenu::blue, 0);
    });
}

void RUK_GoogleAccount::setNewScore(int newScore) {
    client().reportScore(newScore, leaderboardId);
}

void RUK_GoogleAccount::Signout() {
    // Signed in before this menu's own sign-in has answered (in an earlier scene or run), the
    // player's name is still only the service's.
    if (userName.empty()) userName = client().userName();
    // The name has to be read before this call: the local client's userName() is empty once the
    // player is signed out.
    client().signOut();
    menu->accountAvatar()->sprite = empty;
    menu->closeAccount();
    menu->showFlotatingText(
        [m = menu, name = userName] { return m->accountWord("K8") + " " + greetingName(m, name); },
        AccountMenu::green, 0);
    menu->accountButton()->sprite = logButton;
    menu->accountButtonText()->text = menu->accountWord("K4");
}

void RUK_GoogleAccount::signSystem() {
    if (client().authenticated())
        Signout();
    else
        Signin();
}

void RUK_GoogleAccount::reportAchievement(const std::string& code) {
    // 100 is the full mark, the least that LocalGamesClient counts as an unlock.
    client().reportProgress(code, 100);
}

void RUK_GoogleAccount::showLadderboard() {
    if (client().authenticated())
        client().showLeaderboard(leaderboardId);
    else
        menu->openAccount();
}

void RUK_GoogleAccount::showAchieves() {
    if (client().authenticated())
        client().showAchievements();
    else
        menu->openAccount();
}

// Looks again each frame until the client has a picture. The local client has one as soon as the
// player is signed in, even without a name, since its text then is still "avatar:".
engine::Sequence RUK_GoogleAccount::getImage() {
    while (client().avatar().empty()) co_await engine::nextFrame();
    menu->accountAvatar()->sprite = client().avatar();
}

std::string RUK_GoogleAccount::achievementId(int n) const {
    // Achievements are numbered from 1 and the array from 0: 1 reads element 0 and 11 reads
    // element 10, while 0 or 12 gives "".
    return n >= 1 && n <= int(achievementIds.size()) ? achievementIds[size_t(n - 1)] : "";
}

void RUK_GoogleAccount::languageChanged() {
    menu->accountButtonText()->text = menu->accountWord(client().authenticated() ? "K5" : "K4");
}

void RUK_GoogleAccount::dumpFields(nlohmann::json& out) const {
    out["userName"] = userName;
    out["score"] = score;
    out["leaderboardId"] = leaderboardId;
    // The client adds its fields to the same object, so a key chosen above must not be one that
    // describe() also writes.
    client().describe(out);
}
