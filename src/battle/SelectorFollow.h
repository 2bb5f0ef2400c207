#pragma once
// The action selector sits under the tab of its animator's state ("MOVE", "CAST", "ITEM") and
// hides in "OUT".
#include <vector>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Ui.h"

class SelectorFollow : public engine::Component {
public:
    engine::Animator* anim = nullptr;
    engine::Image* image = nullptr;
    std::vector<float> xs;  // tab centres for "MOVE", "CAST", "ITEM"

    void frame() override;
};
