#pragma once
// Vector, rotation and colour types shared by the engine and the game (glm underneath).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Linear RGBA colour, components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {
constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;

/// World axes: x right, y up, z forward (a left-handed game convention: forward is +z).
inline Vec3 Forward() {
    return {0, 0, 1};
}
inline Vec3 Up() {
    return {0, 1, 0};
}
inline Vec3 Right() {
    return {1, 0, 0};
}

/// Rotation from Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
Quat Euler(const Vec3& degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of Euler().
Vec3 EulerAngles(const Quat& q);
/// Rotation whose forward (+z) looks along `forward` with `up` as near to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0});
/// Spherical interpolation that takes the short way round.
Quat Slerp(const Quat& a, const Quat& b, float t);
float Clamp01(float v);
float Lerp(float a, float b, float t);
/// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
/// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
}  // namespace math

}  // namespace engine
