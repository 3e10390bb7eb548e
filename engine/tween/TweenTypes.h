#pragma once
// Small shared types of the tween service: loop kinds, rotation modes and path options.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

/// How a looping tween starts its next loop.
enum class LoopType : uint8_t {
    Restart,      // from the start value again
    Yoyo,         // backwards and forwards in turn (the ease runs backwards too)
    Incremental,  // each loop continues from where the last ended, adding end minus start again
};

/// How a rotation tween turns to its Euler angles.
enum class RotateMode : uint8_t {
    Fast,           // the shortest way to the target orientation
    FastBeyond360,  // each Euler angle runs numerically from the current one, so 720 turns twice
    Add,            // turns by the given angles about the object's own axes, starting from where it is
};

/// The curve a path follows through its points.
enum class SplineKind : uint8_t {
    Centripetal,  // Catmull-Rom with knot spacing sqrt(distance): no cusps or loops at sharp turns
    Uniform,      // Catmull-Rom with evenly spaced knots
};

/// Whether a path's points are world positions or positions in the moving object's parent.
enum class PathSpace : uint8_t { World, Local };

/// Options of a path tween.
struct PathOptions {
    PathSpace space = PathSpace::World;
    SplineKind spline = SplineKind::Centripetal;
    /// Returns to the first point at the end, smoothly.
    bool closed = false;
    /// Above 0, the object turns to face the point this fraction of the path's length ahead of it.
    float lookAhead = 0;
    /// Up direction used while facing along the path.
    Vec3 up{0, 1, 0};
};

}  // namespace engine
