#include "engine/NavAgent.h"

#include "engine/World.h"

namespace engine {

void NavAgent::setDestination(const Vec3& d) {
    m_destination = d;
    // The velocity shows at once, so a frame handler later in this frame already sees the
    // agent walking; the first step is taken after the frame handlers.
    Vec3 p = object().position();
    Vec3 to = Vec3(d.x, p.y, d.z) - p;
    float len = glm::length(to);
    m_walking = enabled && len >= 1e-5f;
    m_velocity = m_walking ? to / len * speed : Vec3(0, 0, 0);
}

float NavAgent::remainingDistance() const {
    Vec3 p = object().position();
    return distance(Vec3(p.x, 0, p.z), Vec3(m_destination.x, 0, m_destination.z));
}

void NavAgent::engineStep() {
    if (!enabled || !m_walking) {
        // Disabling drops the destination: enabled again, the agent waits for a new one.
        m_walking = false;
        m_velocity = {0, 0, 0};
        return;
    }
    Object& o = object();
    Vec3 p = o.position();
    Vec3 target(m_destination.x, p.y, m_destination.z);  // walks on the ground plane
    float step = speed * world().time.deltaTime;
    Vec3 d = target - p;
    float len = glm::length(d);
    // The slack keeps rounding in the summed steps from costing a whole extra frame: a walk
    // of d at speed v ends in the frame in which v * time reaches d.
    if (len <= step + 1e-4f) {
        o.setPosition(target);
        m_velocity = {0, 0, 0};
        m_walking = false;
        return;
    }
    Vec3 dir = d / len;
    o.setPosition(p + dir * step);
    m_velocity = dir * speed;
    if (updateRotation) o.setRotation(lookRotation(dir));
}

}  // namespace engine
