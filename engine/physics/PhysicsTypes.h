#pragma once
// Small shared types of the physics service: force modes, query options, ray hits, contacts and collisions,
// hinge motor and limits, collider shape descriptions; and the registration of the physics component types.
// Units: metres, seconds, kilograms; angles of joints in degrees, angular velocities of bodies in radians/s.

#include <vector>

#include "engine/core/CoreFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace engine {

class Collider;
class Rigidbody;

/// How AddForce and AddTorque apply their vector.
enum class ForceMode {
    Force,           // newtons (N·m for torque), spread over the next fixed step; mass counts
    Acceleration,    // m/s² (rad/s² for torque), spread over the next fixed step; mass does not count
    Impulse,         // N·s (N·m·s), applied at once; mass counts
    VelocityChange,  // m/s (rad/s), applied at once; mass does not count
};

/// Whether a query (ray cast, overlap) sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

/// What a ray cast hit. `collider` reads as none once that collider is destroyed.
struct RaycastHit {
    Vec3 point{0, 0, 0};
    /// Surface normal at the hit point, unit length, facing the ray's origin.
    Vec3 normal{0, 0, 0};
    /// Metres from the ray's origin.
    float distance = 0;
    Ref<Collider> collider;
    /// The body the collider is part of; none for a static collider.
    Ref<Rigidbody> rigidbody;
};

/// One contact point of a collision, seen from the object that receives the callback.
struct ContactPoint {
    Vec3 point{0, 0, 0};
    /// Unit normal pointing from the other collider towards this one.
    Vec3 normal{0, 0, 0};
    /// Distance between the surfaces; negative while they overlap.
    float separation = 0;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

/// The argument of OnCollisionEnter and OnCollisionExit: the other side of the contact.
struct Collision {
    /// The other side's collider that touched first (for a body: one of its colliders).
    Ref<Collider> collider;
    /// The other side's body; none when it is a static collider.
    Ref<Rigidbody> rigidbody;
    /// The other side's body object, or its collider's object when it has no body.
    Ref<GameObject> gameObject;
    /// Velocity of the other side relative to this one just before the step that made (or ended) the
    /// contact, m/s.
    Vec3 relativeVelocity{0, 0, 0};
    /// Contact points at the step of the event; empty on exit.
    std::vector<ContactPoint> contacts;
};

/// Drive of a hinge: spins towards `targetVelocity` (degrees/s) using at most `force` (N·m).
struct JointMotor {
    float targetVelocity = 0;
    float force = 0;
    bool operator==(const JointMotor&) const = default;
};

/// Angle range of a hinge in degrees, each within [-180, 180], min <= max.
struct JointLimits {
    float min = 0;
    float max = 0;
    bool operator==(const JointLimits&) const = default;
};

/// JointMotor fields are read and written through FieldTraits<JointMotor> (its .cpp).
template <>
struct FieldOpsFor<JointMotor> {
    static const FieldOps& Get();
};
/// JointLimits fields are read and written through FieldTraits<JointLimits> (its .cpp).
template <>
struct FieldOpsFor<JointLimits> {
    static const FieldOps& Get();
};

/// The primitive a collider stands for, in its object's local space before the object's scale.
enum class ColliderShapeKind { Box, Sphere, Capsule };

/// Description of a collider's shape (what BoxCollider, SphereCollider and CapsuleCollider report).
struct ColliderShape {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    Vec3 center{0, 0, 0};
    /// Box: full size along each local axis.
    Vec3 size{1, 1, 1};
    /// Sphere and capsule radius.
    float radius = 0.5f;
    /// Capsule: full height along `direction`, caps included.
    float height = 2;
    /// Capsule axis: 0 = x, 1 = y, 2 = z.
    int direction = 1;
    bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
