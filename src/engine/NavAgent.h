#pragma once
// Walks its object in a straight line to the destination across the open board. The velocity
// is non-zero exactly while the agent walks.
#include "engine/Object.h"

namespace engine {

class NavAgent : public Component {
public:
    NavAgent() { moveWithEngine(); }
    float speed = 3.5f;
    bool updateRotation = true;
    void setDestination(const Vec3& d);
    Vec3 destination() const { return m_destination; }
    // A disabled agent stands still, whatever it was doing.
    Vec3 velocity() const { return walking() ? m_velocity : Vec3(0, 0, 0); }
    bool walking() const { return enabled && m_walking; }
    float remainingDistance() const;

protected:
    void engineStep() override;

private:
    Vec3 m_destination{0, 0, 0};
    Vec3 m_velocity{0, 0, 0};
    bool m_walking = false;
};

}  // namespace engine
