/*
 * Converts between Euler angles, direction vectors and quaternions, and adds small scalar helpers.
 * Euler and EulerAngles must keep the same axis order and signs, since the second reads its angles
 * out of the matrix the first implies.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat Euler(const Vec3& d) {
    const Quat qy = glm::angleAxis(d.y * Deg2Rad, Vec3(0, 1, 0));
    const Quat qx = glm::angleAxis(d.x * Deg2Rad, Vec3(1, 0, 0));
    const Quat qz = glm::angleAxis(d.z * Deg2Rad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Tiny negative angles land just under 360, or round to it; snapping them to 0 keeps the
    // result below 360 and steady.
    if (a >= 359.9995f) a = 0;
    return a;
}

Vec3 EulerAngles(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Inverse of Y * X * Z: pitch from the rotated forward's y, then yaw and roll.
    const Mat4 m = glm::mat4_cast(q);
    // m[col][row]; rotated forward = column 2, rotated up = column 1, rotated right = column 0.
    const float sinPitch = -m[2][1];
    float pitch, yaw, roll;
    // Within about a quarter degree of straight up or down, yaw and roll turn about the same axis.
    // Roll is set to 0 and yaw takes up the difference: Euler(90, 50, 20) reads back as (90, 30,
    // 0).
    if (std::abs(sinPitch) > 0.99999f) {
        pitch = std::copysign(90.0f, sinPitch);
        yaw = std::atan2(-m[0][2], m[0][0]) * Rad2Deg;
        roll = 0;
    } else {
        pitch = std::asin(std::clamp(sinPitch, -1.0f, 1.0f)) * Rad2Deg;
        yaw = std::atan2(m[2][0], m[2][2]) * Rad2Deg;
        roll = std::atan2(m[0][1], m[1][1]) * Rad2Deg;
    }
    return {Wrap360(pitch), Wrap360(yaw), Wrap360(roll)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    if (glm::dot(forwardIn, forwardIn) < 1e-12f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forwardIn);
    Vec3 r = glm::cross(upIn, f);
    // The cross product also vanishes for a zero up vector, so that case lands here too.
    if (glm::dot(r, r) < 1e-12f) {
        // Looking straight along up: pick any right that is perpendicular.
        r = glm::cross(std::abs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // Recomputing up from f and r makes the three axes perpendicular even when upIn is tilted.
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, t);
}
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself ends the motion exactly, without overshoot: from 9 towards 10 by
    // 3 gives 10.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}
float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the abs. The cap at 1 stops rounding from making acos
    // return NaN. The dot is the cosine of half the angle, so 0.7071 gives 90 degrees.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

}  // namespace engine::math
