/*
 * Lifts a label by frame time and lets its age drive the fade, refitting the plate to the text
 * each frame.
 */
#include "battle/FloatUp.h"

#include <algorithm>

#include "engine/World.h"
#include "state/RUK_Text.h"

void FloatUp::frame() {
    float dt = world().time.deltaTime;
    age += dt;
    engine::Vec3 p = object().localPosition();
    object().setLocalPosition({p.x, p.y + 90 * dt, p.z});
    // At age 1.6 the alpha is 0.5; max holds it at zero past 2.0.
    if (age > 1.2f) label->color.a = std::max(0.0f, 1 - (age - 1.2f) / 0.8f);
    plate->object().rect.sizeDelta = floatingTextExtent(label->text, label->fontSize);
    plate->color.a = 0.92f * label->color.a;
}
