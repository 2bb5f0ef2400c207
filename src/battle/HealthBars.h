#pragma once
// A small health bar over every living combatant on the board, so each enemy's health reads
// at a glance, not only the targeted one's. It follows the model as it walks and goes when the
// combatant falls. Heroes' bars are green, enemies' red with the danger zone's mark at their
// left end, so the side does not rest on colour alone.
//
// Lifecycle:
//   frame()  each bar over its combatant (slot i is charBoardList[i]); unused slots hidden
#include <vector>

#include "engine/Object.h"
#include "engine/Ui.h"

class RUK_Battle;

class HealthBars : public engine::Component {
public:
    RUK_Battle* battle = nullptr;
    // One per slot, built by the scene: the bar's object (its back), the fill on it and the
    // enemies' mark.
    std::vector<engine::Object*> bars;
    std::vector<engine::Image*> fills;
    std::vector<engine::Object*> marks;
    // How far above the top of a combatant's model its bar stands, in world units.
    float lift = 0.25f;

    static constexpr engine::Color kHero{0.35f, 0.85f, 0.4f, 1};
    static constexpr engine::Color kEnemy{0.95f, 0.3f, 0.25f, 1};

    void frame() override;
};
