#pragma once
// The local games service's own screens, drawn by the game over the menu: the achievement list
// and the leaderboard, opened when the account asks the service for them, and the notice that
// shows at the top of the screen when an achievement unlocks. They read the profile of the
// local client; with another client they stay hidden.
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Ui.h"
#include "state/Services.h"

class RUK_GoogleAccount;
class LocalGamesClient;

class ServiceScreens : public engine::Component {
public:
    static constexpr float kNoticeSeconds = 3;

    AccountMenu* menu = nullptr;  // the words
    RUK_GoogleAccount* account = nullptr;
    std::function<void()> click;  // the menu's click, as a screen opens or closes
    // An achievement's name as unlocked and as still locked (the lock and the word tell the
    // state; the colour only dims).
    engine::Color unlockedColor{1, 1, 1, 1};
    engine::Color lockedColor{1, 1, 1, 1};

    struct Row {
        engine::Label* name = nullptr;
        engine::Label* condition = nullptr;
        engine::Label* state = nullptr;
        engine::Image* mark = nullptr;
    };
    engine::Object* achievementsFrame = nullptr;
    engine::Animator* achievementsAnimator = nullptr;
    std::array<Row, 11> rows;
    engine::Object* leaderboardFrame = nullptr;
    engine::Animator* leaderboardAnimator = nullptr;
    engine::Label* leaderboardEmpty = nullptr;
    std::vector<engine::Label*> scoreRows;
    engine::Object* notice = nullptr;
    engine::Label* noticeTitle = nullptr;
    engine::Label* noticeName = nullptr;

    void frame() override;
    void openAchievements();
    void openLeaderboard();
    void close(engine::Object* frame, engine::Animator* animator);

private:
    LocalGamesClient* local() const;
    engine::Sequence closeLater(engine::Object* frame, engine::Animator* animator);
    std::deque<std::string> m_notices;  // achievement ids still to announce
    float m_noticeLeft = 0;
};
