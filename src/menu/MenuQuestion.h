#pragma once
// Questions the menu puts before a step the player may regret, and the greeting of a hero just
// recruited. The steps themselves are the menu's own operations, unchanged: yes runs one as its
// button did; no, Escape or a tap beside the window leave everything as it was.
//
// - Recruiting (the hero sheet's buy button): asked whenever the coins allow the purchase, with
//   the hero, the price and the coins left; short coins go straight to buyChar's refusal.
// - Throwing away (the inventory's discard button): asked for an equipped artifact (it comes
//   off) and for the last copy of an epic item; any other item goes at once.
// Yes is never where the button that asked was, so a second tap on the same spot cannot
// confirm. The back button (Escape) answers no: the window joins it where it is built, so it
// closes first, and an advert over it takes the press instead.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Ui.h"

class RUK_Menu;

// "{hero}" and the like replaced in a word, so each language keeps its own order.
std::string fillWord(std::string text, const std::string& field, const std::string& value);

// The greeting of a hero just recruited: a plate over the sheet with the hero's picture popping
// in, a line of welcome and where to go next, and the item-won fanfare; it takes no touch and
// goes by itself.
class RecruitFlourish : public engine::Component {
public:
    static constexpr float kSeconds = 2.4f;
    engine::Object* root = nullptr;
    engine::Image* icon = nullptr;
    engine::Label* title = nullptr;
    engine::Label* hint = nullptr;

    void show(RUK_Menu& menu, int heroId);
    bool showing() const { return root->activeSelf(); }
    void frame() override;

private:
    float m_age = 0;
};

// On a question window of its own layout (the shop's purchase confirmation): when the window
// opens under the finger that opened it and its yes button lies under that finger, the window
// moves up or down so that a second tap on the same spot cannot confirm.
class KeepYesAway : public engine::Component {
public:
    engine::Object* panel = nullptr;  // the window's frame, moved
    engine::Object* yes = nullptr;
    float shift = 650;  // canvas units between the two places the frame may take
    void frame() override;

private:
    uint64_t m_lastFrame = 0;
    bool m_home = false;
    engine::Vec3 m_homePosition{0, 0, 0};
};

class MenuQuestion : public engine::Component {
public:
    RUK_Menu* menu = nullptr;
    engine::Object* root = nullptr;  // the window: shown while asking
    engine::Animator* anim = nullptr;
    engine::Image* picture = nullptr;
    engine::Label* text = nullptr;
    engine::Image* yesButton = nullptr;  // green to take, red to lose
    engine::Label* yesText = nullptr;
    engine::Label* noText = nullptr;
    RecruitFlourish* flourish = nullptr;

    // The hero sheet's buy button.
    void askRecruit();
    // The inventory's discard button.
    void askDiscard();
    // What the question asks about the selected inventory slot: "" when nothing needs asking.
    std::string discardQuestion() const;

    void yes();  // "questionYes"
    void no();   // "questionNo"
    bool asking() const { return root->activeSelf() && m_onYes != nullptr; }

private:
    void ask(const std::string& question, const std::string& sprite, const std::string& yesKey,
             const std::string& yesSprite, std::function<void()> onYes);
    void close();
    engine::Sequence closeWindow();
    std::function<void()> m_onYes;
};
