#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// What the front end read for one frame. Screen pixels have their origin at the top left.
struct Input {
    bool pointerDown = false;  // went down this frame
    bool pointerHeld = false;  // is down this frame
    bool pointerUp = false;    // went up this frame
    Vec2 pointer{0, 0};
    float wheel = 0;  // notches the mouse wheel turned this frame; positive away from the player
    std::vector<std::string> keysPressed;  // "escape", "f12", "backspace", "return"
    std::string textTyped;                 // text entered this frame (for the focused field)

    bool keyPressed(const std::string& k) const {
        for (auto& s : keysPressed)
            if (s == k) return true;
        return false;
    }
};

}  // namespace engine
