/*
 * Turns world points into screen pixels, pixels back into world rays, and finds the nearest box a
 * ray meets. Both directions share the view and projection matrices and the world's current screen
 * size. A pick runs from screenPointToRay to raycast, which asks each usable box's intersect; that
 * works in the box's local space but answers with a world distance, so boxes of different scales
 * compare fairly.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <limits>

#include "engine/World.h"

namespace engine {

float Camera::aspect() const {
    const World& w = world();
    return w.screenHeight > 0 ? float(w.screenWidth) / float(w.screenHeight) : 1.0f;
}

Mat4 Camera::view() const {
    Object& o = object();
    // Only position and rotation go in, so the object's own scale never stretches the view.
    Mat4 m = glm::translate(Mat4(1), o.position()) * glm::mat4_cast(o.rotation());
    return glm::inverse(m);
}

Mat4 Camera::projection(float a) const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * a;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(const Vec3& p) const {
    const World& w = world();
    Vec4 v = view() * Vec4(p, 1);
    Vec4 c = projection(aspect()) * v;
    if (c.w == 0) c.w = 1e-6f;
    Vec3 ndc = Vec3(c) / c.w;
    // Pixel y runs down while ndc y runs up: ndc (0, 1) on an 800x600 screen gives pixel (400, 0).
    return {(ndc.x + 1) * 0.5f * float(w.screenWidth), (1 - ndc.y) * 0.5f * float(w.screenHeight),
            v.z};
}

Ray Camera::screenPointToRay(Vec2 px) const {
    const World& w = world();
    float nx = px.x / float(std::max(1, w.screenWidth)) * 2 - 1;
    float ny = 1 - px.y / float(std::max(1, w.screenHeight)) * 2;
    Mat4 inv = glm::inverse(projection(aspect()) * view());
    // Depth runs from -1 at the near plane to 1 at the far plane, so the ray starts on the near
    // plane, not at the camera.
    Vec4 a = inv * Vec4(nx, ny, -1, 1);
    Vec4 b = inv * Vec4(nx, ny, 1, 1);
    Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    return {pa, glm::normalize(pb - pa)};
}

std::optional<float> BoxCollider::intersect(const Ray& ray) const {
    Mat4 inv = glm::inverse(object().localToWorld());
    Vec3 o = Vec3(inv * Vec4(ray.origin, 1));
    Vec3 d = Vec3(inv * Vec4(ray.direction, 0));
    Vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    float t0 = -std::numeric_limits<float>::infinity(), t1 = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these two faces stays between them or misses; dividing by d[i] would
        // be useless here.
        if (std::abs(d[i]) < 1e-9f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return std::nullopt;
    }
    if (t1 < 0) return std::nullopt;
    // An origin inside the box leaves t0 negative and counts as a hit at distance 0.
    float t = t0 >= 0 ? t0 : 0;
    // t is in local units; measure the distance in the world.
    Vec3 localHit = o + d * t;
    Vec3 worldHit = Vec3(object().localToWorld() * Vec4(localHit, 1));
    return glm::length(worldHit - ray.origin);
}

std::optional<RaycastHit> raycast(const World& world, const Ray& ray, float maxDistance) {
    std::optional<RaycastHit> best;
    for (auto* box : world.findComponents<BoxCollider>()) {
        Object& o = box->object();
        if (!o.activeInHierarchy() || !box->enabled) continue;
        auto d = box->intersect(ray);
        if (!d || *d > maxDistance) continue;
        if (!best || *d < best->distance)
            best = RaycastHit{&o, *d, ray.origin + ray.direction * *d};
    }
    return best;
}

}  // namespace engine
