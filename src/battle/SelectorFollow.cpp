/*
 * Turns the animator's state into an index into xs, moving only x and hiding the image for any
 * other state.
 */
#include "battle/SelectorFollow.h"

void SelectorFollow::frame() {
    const std::string& s = anim->current();
    int i = s == "MOVE" ? 0 : s == "CAST" ? 1 : s == "ITEM" ? 2 : -1;
    image->color.a = i < 0 ? 0 : 1;
    if (i >= 0) {
        engine::Vec3 p = object().localPosition();
        object().setLocalPosition({xs[size_t(i)], p.y, p.z});
    }
}
