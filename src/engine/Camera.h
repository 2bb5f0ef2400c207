#pragma once
// Cameras and picking. The front end draws with the same matrices, so what is drawn is what
// a ray through the pointer hits.
#include <optional>

#include "engine/Object.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view's height in world units
    float nearClip = 0.3f;
    float farClip = 1000;
    Color background{0.1f, 0.1f, 0.14f, 1};
    bool isMain = true;

    Mat4 view() const;
    Mat4 projection(float aspect) const;
    // Screen pixel (origin top left) and depth in front of the camera.
    Vec3 worldToScreenPoint(const Vec3& p) const;
    Ray screenPointToRay(Vec2 pixel) const;

private:
    float aspect() const;
};

// An axis-aligned box in its object's local space.
class BoxCollider : public Component {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    // Distance along the ray to the box, when the ray hits it.
    std::optional<float> intersect(const Ray& ray) const;
};

struct RaycastHit {
    Object* object = nullptr;
    float distance = 0;
    Vec3 point;
};

class World;
// Nearest collider of an active object hit by the ray.
std::optional<RaycastHit> raycast(const World& world, const Ray& ray, float maxDistance = 1e9f);

}  // namespace engine
