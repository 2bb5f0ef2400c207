#pragma once
// A button that cannot be pressed shows a lock over its corner, so the state is not told by its
// greyed colour alone.
#include "engine/Object.h"
#include "engine/Ui.h"

class DisabledMark : public engine::Component {
public:
    engine::Button* button = nullptr;
    engine::Image* mark = nullptr;
    void frame() override { mark->enabled = !button->interactable; }
};
