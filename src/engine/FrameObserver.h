#pragma once
// Something that watches every frame a front end runs, such as the replay recorder: it sees
// the frame's input and length before the step and the world after it.
#include "engine/Input.h"

namespace engine {

class World;

class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    // Clicks queued for this frame are in world.pendingClicks().
    virtual void beforeFrame(World& world, const Input& input, float unscaledDelta) = 0;
    virtual void afterFrame(World& world) = 0;
};

}  // namespace engine
