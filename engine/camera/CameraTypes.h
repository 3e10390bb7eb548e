#pragma once
// Small shared types of the camera rig: the pose a virtual camera asks for, the space its follow offset is
// measured in, one member of a target group (and how it is written in scene data), and the registration of
// the rig's component types.

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

namespace engine {

/// The axes a virtual camera's follow offset (and its position damping) is measured along.
enum class FollowSpace {
    /// World axes: the camera keeps its angle on the target however the target turns.
    World = 0,
    /// The target's own axes: the camera turns with the target (a chase camera).
    Target = 1,
};

/// Where a camera is and how it sees: world position, world rotation, vertical field of view in degrees.
struct CameraState {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;

    /// `a` at t = 0, `b` at t = 1: positions and fields of view linearly, rotations the short way round.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

/// One member of a TargetGroup: an object, its pull on the group's centre and the radius it takes up (world
/// units). Members with no object, or a weight that is not above 0, do not count.
struct CameraTarget {
    Ref<GameObject> target;
    float weight = 1;
    float radius = 1;
};

/// A group member in scene data: {"target": "path", "weight": 1, "radius": 1} (weight and radius optional).
template <>
struct FieldTraits<CameraTarget> {
    static constexpr FieldKind kind = FieldKind::Other;
    static FieldJson ToJson(const CameraTarget& v);
    static bool FromJson(const FieldJson& j, CameraTarget& v, const RefResolver* resolver);
    static std::string ToText(const CameraTarget& v);
    /// The same JSON object; its target is a console path (see FieldTraits<Ref<T>>::FromText).
    static bool FromText(std::string_view s, CameraTarget& v);
    static void Remap(CameraTarget& v, const RefRemap& m);
};
template <>
struct FieldOpsFor<CameraTarget> {
    static const FieldOps& Get();
};

}  // namespace engine
