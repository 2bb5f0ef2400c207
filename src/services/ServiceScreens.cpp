/*
 * Shows what the local games client has left to be shown. Each frame moves newly unlocked ids into
 * a queue, opens a screen that was asked for, and runs the notice, one id at a time. The two
 * screens are filled from the profile at the moment they open, so a change made while one is up
 * appears at its next opening. Closing plays an animation first and hides the frame afterwards.
 */
#include "services/ServiceScreens.h"

#include <utility>

#include <fmt/format.h>

#include "engine/World.h"
#include "services/LocalGamesClient.h"
#include "services/RUK_GoogleAccount.h"

LocalGamesClient* ServiceScreens::local() const {
    // The cast gives null for any other kind of client, and callers take that as nothing to show.
    return account ? dynamic_cast<LocalGamesClient*>(&account->client()) : nullptr;
}

void ServiceScreens::frame() {
    LocalGamesClient* c = local();
    if (c) {
        for (auto& id : c->takeUnlocked()) m_notices.push_back(id);
        // Taking the request also clears it; left in place, it would open the screen again on the
        // next frame.
        const std::string asked = std::exchange(c->screenAsked, {});
        if (asked == "achievements") openAchievements();
        if (asked == "leaderboard") openLeaderboard();
    }
    if (m_noticeLeft > 0) {
        m_noticeLeft -= world().time.deltaTime;
        if (m_noticeLeft <= 0) notice->setActive(false);
    }
    // Tested after the countdown, so when one notice runs out the next in the queue appears in the
    // same frame, and two unlocks at once show for about three seconds each.
    if (m_noticeLeft <= 0 && !m_notices.empty()) {
        const std::string id = m_notices.front();
        m_notices.pop_front();
        // An id that matches none of the eleven is shown as it stands.
        std::string name = id;
        for (int n = 1; n <= 11; ++n)
            if (account->achievementId(n) == id) name = menu->accountWord(fmt::format("ACH_{}", n));
        noticeTitle->text = menu->accountWord("ACH_UNLOCKED");
        noticeName->text = name;
        notice->setActive(true);
        m_noticeLeft = kNoticeSeconds;
    }
}

void ServiceScreens::openAchievements() {
    const LocalGamesClient* c = local();
    if (!c) return;
    for (int n = 1; n <= 11; ++n) {
        Row& r = rows[size_t(n - 1)];
        // The rows follow the achievement numbers and not the order of unlocking; the number finds
        // both the id and the words.
        auto it = c->profile().achievements.find(account->achievementId(n));
        const bool unlocked = it != c->profile().achievements.end();
        r.name->text = menu->accountWord(fmt::format("ACH_{}", n));
        r.condition->text = menu->accountWord(fmt::format("ACH_{}_INFO", n));
        // The date part of the unlock time; the lock and the word tell the state, not a colour.
        r.state->text = unlocked ? menu->accountWord("ACH_DATE") + " " + it->second.substr(0, 10)
                                 : menu->accountWord("ACH_LOCKED");
        r.mark->sprite = unlocked ? "gem" : "lock";
        r.name->color = unlocked ? unlockedColor : lockedColor;
    }
    if (click) click();
    achievementsFrame->setActive(true);
    achievementsAnimator->crossFade("OPEN", 0);
}

void ServiceScreens::openLeaderboard() {
    const LocalGamesClient* c = local();
    if (!c) return;
    std::vector<int64_t> scores;
    if (auto it = c->profile().scores.find(account->leaderboardId); it != c->profile().scores.end())
        scores = it->second;
    // Rows past the last score are blanked, which also clears text from an earlier opening. Scores
    // beyond the number of rows are left out. The list is already best first, so the index plus
    // one is the rank.
    for (size_t i = 0; i < scoreRows.size(); ++i)
        scoreRows[i]->text = i < scores.size()
                                 ? fmt::format("{}.  {}  {}", i + 1, c->profile().name, scores[i])
                                 : "";
    leaderboardEmpty->text = scores.empty() ? menu->accountWord("LB_EMPTY") : "";
    if (click) click();
    leaderboardFrame->setActive(true);
    leaderboardAnimator->crossFade("OPEN", 0);
}

void ServiceScreens::close(engine::Object* frameObj, engine::Animator* animator) {
    if (click) click();
    // The wait has to span frames, so it runs as a sequence and this call returns at once.
    startSequence(closeLater(frameObj, animator));
}

engine::Sequence ServiceScreens::closeLater(engine::Object* frameObj, engine::Animator* animator) {
    animator->crossFade("CLOSE", 0);
    // Gives the closing animation time to be seen; hiding the frame straight away would cut it
    // off.
    co_await engine::wait(0.22f);
    frameObj->setActive(false);
}
