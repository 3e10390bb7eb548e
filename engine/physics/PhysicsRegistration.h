#pragma once
// The physics subsystem's registration list: its component and enum types.

namespace engine {

/// Registers Collider (abstract), BoxCollider, SphereCollider, CapsuleCollider, Rigidbody and HingeJoint with
/// their fields, and the physics enums. Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace engine
