#pragma once
// Vectors, rotations and colours. The world is left-handed like the game's original engine:
// x right, y up, z forward (away from a camera that has no rotation).
#include <cmath>
#include <string>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color lerp(const Color& a, const Color& b, float t);
    // "#RRGGBB" or "#RRGGBBAA"; an unknown text gives false and leaves `out` alone.
    static bool parse(const std::string& text, Color& out);
    std::string hex() const;  // "#RRGGBBAA"
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

// Rotation from Euler angles in degrees, applied z, then x, then y (the original engine's order).
Quat eulerToQuat(const Vec3& degrees);
// Euler angles in degrees (each in [0, 360)) that give back `q` through eulerToQuat.
Vec3 quatToEuler(const Quat& q);
// Rotation whose forward (+z) looks along `forward`, with `up` kept as vertical as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat slerp(const Quat& a, const Quat& b, float t);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float moveTowards(float current, float target, float maxDelta);
float distance(const Vec3& a, const Vec3& b);
float distance(const Vec2& a, const Vec2& b);

// Shortest decimal text of a float: 4.0 -> "4", 2.5 -> "2.5" (tile names rely on it).
std::string shortFloat(float v);

}  // namespace engine
