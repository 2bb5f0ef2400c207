#pragma once
// A menu floating text rises slowly and fades out in its last second; a dark copy under it and
// a dark plate keep it readable over any window. A dark text (the score's blue) gets a light
// plate and copy instead, or it would hardly show.
#include "engine/Object.h"
#include "engine/Ui.h"

class FloatRise : public engine::Component {
public:
    engine::Label* face = nullptr;
    engine::Label* shade = nullptr;
    engine::Image* plate = nullptr;
    float age = 0;

    void start() override;
    void frame() override;
};
