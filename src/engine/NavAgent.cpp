#include "engine/NavAgent.h"

#include "engine/World.h"

namespace engine {

void NavAgent::setDestination(const Vec3& d) {
    m_destination = d;
    m_walking = enabled;
}

float NavAgent::remainingDistance() const {
    Vec3 p = object().position();
    return distance(Vec3(p.x, 0, p.z), Vec3(m_destination.x, 0, m_destination.z));
}

void NavAgent::engineStep() {
    if (!enabled || !m_walking) {
        m_velocity = {0, 0, 0};
        return;
    }
    Object& o = object();
    Vec3 p = o.position();
    Vec3 target(m_destination.x, p.y, m_destination.z);  // walks on the ground plane
    float step = speed * world().time.deltaTime;
    Vec3 d = target - p;
    float len = glm::length(d);
    if (len <= step || len < 1e-5f) {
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
