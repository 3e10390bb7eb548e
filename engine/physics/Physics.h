#pragma once
// Static facade over the current runtime's PhysicsSystem (added on first use): ray casts, overlap queries,
// gravity and the layer collision matrix. Without a runtime, queries find nothing and settings are ignored.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;

class Physics {
  public:
    /// Every layer.
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    /// Every layer but "IgnoreRaycast" (2): what ray casts see unless told otherwise.
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /* QUERIES */
    /// First collider hit by the ray from `origin` along `direction` within `maxDistance` metres on the
    /// layers of `layerMask`; fills `hit` when given. Triggers are skipped unless `triggers` says Collide.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers, RaycastHit* hit = nullptr,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every collider hit by the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    /// Colliders touching or inside the sphere; pointers for the current call only.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                uint32_t layerMask = AllLayers,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
    /// Colliders touching or inside the box given by its centre, half extents and orientation.
    static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                             const Quat& orientation = Quat(1, 0, 0, 0),
                                             uint32_t layerMask = AllLayers,
                                             QueryTriggers triggers = QueryTriggers::Ignore);

    /* SETTINGS */
    /// Acceleration of gravity, m/s².
    static Vec3 Gravity();
    static void SetGravity(const Vec3& g);
    /// Makes layers `a` and `b` pass through each other (or collide again).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Pushes transform changes to the world now.
    static void SyncTransforms();
    /// Whether each query syncs transforms first (on by default; off saves a pass over every collider).
    static void SetAutoSyncTransforms(bool on);
};

}  // namespace engine
