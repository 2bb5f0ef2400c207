#pragma once
// What the front end draws in the world.
#include <string>

#include "engine/Object.h"

namespace engine {

// A flat picture lying in its object's local x-y plane (tiles, shadows, shields).
class SpriteRenderer : public Component {
public:
    std::string sprite;
    Color color = kWhite;
    Vec2 size{1, 1};  // world units before the object's scale
    int order = 0;    // drawing order among flat sprites
};

// A model drawn as an upright picture that faces the camera and stands on its position.
class Billboard : public Component {
public:
    std::string sprite;
    Color color = kWhite;
    float height = 1.6f;  // world units
    bool flipX = false;
};

}  // namespace engine
