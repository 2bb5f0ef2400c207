#pragma once
// The local games service's own screens, drawn by the game over the menu: the achievement list
// and the leaderboard, opened when the account asks the service for them, and the notice that
// shows at the top of the screen when an achievement unlocks. They read the profile of the
// local client; with another client they stay hidden.
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Ui.h"

class RUK_Menu;
class RUK_GoogleAccount;
class LocalGamesClient;

namespace scenes::menu {

class ServiceScreens : public engine::Component {
public:
    static constexpr float kNoticeSeconds = 3;

    RUK_Menu* menu = nullptr;
    RUK_GoogleAccount* account = nullptr;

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

}  // namespace scenes::menu
