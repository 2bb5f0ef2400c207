/*
 * Fills, opens and closes a confirmation window, using the animator's current state to tell an
 * open window from one already closing.
 */
#include "battle/LeaveQuestion.h"

#include "battle/RUK_Battle.h"
#include "battle/RUK_Level.h"
#include "engine/World.h"
#include "state/RUK_GameMaster.h"

void LeaveQuestion::start() {
    // Without a game master the key itself is shown.
    auto word = [&](const char* key) {
        return battle->gameMaster ? battle->gameMaster->getWord(key) : std::string(key);
    };
    title->text = word("leave_title");
    info->text = word("leave_info");
    yesText->text = word("leave_yes");
    noText->text = word("leave_no");
}

void LeaveQuestion::ask() {
    if (battle->levelManager && battle->levelManager->levelFinalized) return battle->exit();
    if (battle->sourceMain) battle->sourceMain->playOneShot(battle->clicClip);
    shade->setActive(true);
    frame->setActive(true);
    anim->crossFade("OPEN", 0);
}

void LeaveQuestion::answerNo() {
    // Once CLOSE is playing, a repeated no neither clicks again nor starts a second close().
    if (!isOpen()) return;
    if (battle->sourceMain) battle->sourceMain->playOneShot(battle->clicClip);
    startSequence(close());
}

void LeaveQuestion::answerYes() {
    battle->exit();
}

bool LeaveQuestion::isOpen() const {
    // The frame stays active while CLOSE plays, so its activity alone would still read as open.
    return frame->activeInHierarchy() && anim->current() != "CLOSE";
}

engine::Sequence LeaveQuestion::close() {
    anim->crossFade("CLOSE", 0);
    // Hiding the frame sooner would cut the closing animation short.
    co_await engine::wait(0.22f);
    frame->setActive(false);
    shade->setActive(false);
}
