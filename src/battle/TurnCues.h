#pragma once
// Whose turn it is and what answers a touch: the shade behind the windows that must be
// answered takes every touch while one is up, the action tabs answer only on a living hero's
// turn, the "enemy's turn" banner shows while an enemy acts and no window is up, the acting
// hero's panel carries its tag, and a fallen hero's portrait is greyed with its tag.
//
// Lifecycle: frame() only; the scene joins the back button to the windows.
#include <vector>

#include "engine/Object.h"
#include "engine/Ui.h"

class RUK_Battle;
class RUK_UIBattle;

class TurnCues : public engine::Component {
public:
    RUK_Battle* battle = nullptr;
    RUK_UIBattle* ui = nullptr;
    engine::Image* shade = nullptr;
    engine::Object* enemyBanner = nullptr;
    std::vector<engine::Button*> tabs;
    std::vector<engine::Object*> turnTags;
    std::vector<engine::Object*> fallenTags;

    void frame() override;
};
