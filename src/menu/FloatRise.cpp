/*
 * Picks readable plate and copy colours once at the start, then each frame moves the text up and
 * fades all three parts together.
 */
#include "menu/FloatRise.h"

#include <algorithm>

#include "engine/World.h"

void FloatRise::start() {
    const engine::Color c = face->color;
    if (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b >= 0.3f) return;
    plate->sprite = "";  // a plain light plate: the panel's picture is dark under any tint
    plate->color = {0.93f, 0.92f, 0.96f, plate->color.a};
    shade->color = {1, 1, 1, shade->color.a};
}

void FloatRise::frame() {
    float dt = world().time.deltaTime;
    age += dt;
    engine::Vec3 p = object().localPosition();
    object().setLocalPosition({p.x, p.y + 40 * dt, p.z});
    // Opaque up to age 3, then falling: 0.5 at 3.5, and held at 0 from 4 on.
    float a = age > 3 ? std::max(0.0f, 4 - age) : 1;
    face->color.a = a;
    shade->text = face->text;
    shade->color.a = 0.85f * a;
    plate->color.a = 0.8f * a;
}
