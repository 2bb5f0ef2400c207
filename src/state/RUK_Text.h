#pragma once
// A floating text: a message on the battle HUD or over a menu window, or a combat number over a
// combatant. Whoever copies the template sets text and colorText in the same frame, before the
// text's first frame. It lives here because the battle and the menu both show them.
//
// Lifecycle:
//   start()  meshText shows text in colorText; myAnim cross-fades at once to state indexAnim
#include <functional>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Ui.h"

class RUK_Text : public engine::Component {
public:
    engine::Color colorText = engine::kWhite;
    std::string text;
    // How its text is made, when it is made of words (and names, numbers): a language change
    // while it is up makes it again.
    std::function<std::string()> compose;
    int indexAnim = 0;
    engine::Label* meshText = nullptr;
    std::vector<std::string> anims;
    engine::Animator* myAnim = nullptr;

    void start() override;

    const char* dumpSection() const override { return "floating"; }
    bool dumpRepeated() const override { return true; }
    void dumpFields(nlohmann::json& out) const override;
};

// The size, in its parent's units before its own scale, of the plate behind a floating text of
// `fontSize`: wide enough for the text, bold, with a margin.
engine::Vec2 floatingTextExtent(const std::string& text, int fontSize);

// Makes every floating text of the world that is made of words again (after a language change).
void rewordFloatingTexts(engine::World& world);

// Moves a floating text just copied (text and meshText set) down until its plate covers no other
// floating text of the same parent still shown. They all rise at one speed, so it never covers
// one later either.
void keepClearOfOthers(engine::Object& text);
