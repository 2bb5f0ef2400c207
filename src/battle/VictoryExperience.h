#pragma once
// The victory window's rows, one per party hero: the experience it will be paid and, when that
// raises its level, the new level and the skill points it brings. The amounts are the payment's
// own rule run on a copy of each hero's record, with the multiplier as it stands (doubled once
// the player takes the offer), so the rows say what leaving will pay.
//
// Lifecycle:
//   frame()  while the victory window shows: the rows, again whenever the multiplier changes
#include <vector>

#include "engine/Object.h"
#include "engine/Ui.h"

class RUK_Battle;

class VictoryExperience : public engine::Component {
public:
    RUK_Battle* battle = nullptr;
    engine::Object* window = nullptr;
    std::vector<engine::Label*> gains;     // "Bram +300 Experience"
    std::vector<engine::Label*> levelUps;  // "Level 3! +2 skill points"

    // What one hero gets: the experience added and the levels and points gained.
    struct Row {
        int32_t id = 0;
        int64_t exp = 0;
        int32_t level = 0;  // after the payment
        int32_t levels = 0;
        int32_t skills = 0;
        bool maxed = false;  // already at the highest level: nothing to gain
    };
    std::vector<Row> rows() const;

    void frame() override;

private:
    int m_shownMultiplier = 0;  // none yet
};
