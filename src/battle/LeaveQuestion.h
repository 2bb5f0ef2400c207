#pragma once
// The question the pause window's Exit puts before leaving an undecided battle: leaving pays
// nothing, so the player says so first. Its yes calls the battle's own exit, unchanged; a
// battle already decided leaves at once, as nothing is lost then. The yes stands apart from
// where the pause window's Exit was, so a second tap there does not answer it.
//
// Lifecycle: start() writes its words; ask() shows the window over the pause window,
// answerNo() (or Escape, through the turn cues) closes it, answerYes() leaves.
#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Sound.h"
#include "engine/Ui.h"

class RUK_Battle;

class LeaveQuestion : public engine::Component {
public:
    RUK_Battle* battle = nullptr;
    engine::Object* frame = nullptr;
    engine::Object* shade = nullptr;  // dims the pause window behind and takes its touches
    engine::Animator* anim = nullptr;
    engine::Label* title = nullptr;  // "Leave the battle?"
    engine::Label* info = nullptr;   // what is lost
    engine::Label* yesText = nullptr;
    engine::Label* noText = nullptr;

    void start() override;
    void ask();
    void answerNo();
    void answerYes();
    bool isOpen() const;

private:
    engine::Sequence close();
};
