#pragma once
// A full-screen colour panel that fades from one colour to another when its scene starts, on
// real time, and is gone when the fade ends.
#include "engine/Ui.h"

class RUK_Fade : public engine::Component {
public:
    engine::Image* myPanel = nullptr;
    float fadeTime = 3;
    engine::Color colorStart{0, 0, 0, 1};
    engine::Color colorFinish{0, 0, 0, 0};

    void start() override;
};
