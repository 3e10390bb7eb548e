#pragma once
// The physics world of a runtime: rigid bodies, colliders, trigger volumes and hinge joints, stepped once per
// fixed step, and the ray casts and overlap queries against them. Bullet does the work behind this header.
//
// Each fixed step (the FixedStep phase, after every component's FixedUpdate):
//   1. changes made since the last step are pushed to the world: transforms that game code moved (static
//      colliders and kinematic bodies teleport, dynamic bodies too), MovePosition / MoveRotation targets,
//      changed fields, joints that can now be made;
//   2. one simulation step of exactly the fixed dt (no sub-steps);
//   3. dynamic bodies write their pose back to their transforms;
//   4. the callbacks, from what overlaps and touches after the step.
//
// Triggers. A pair (trigger collider, other collider) where at least one side is part of a Rigidbody (two
// static colliders never report) gets OnTriggerEnter at the step where the overlap begins, OnTriggerStay at
// each later step while it lasts, and OnTriggerExit at the step where it ends. When a side leaves the world
// (its collider or body disabled, its object deactivated or destroyed) the pair ends too: the side that is
// still in the world gets OnTriggerExit at the next step, the side that left gets nothing. Each event goes to
// both sides of the pair: to every component on the collider's object and, when the collider is part of a
// Rigidbody on another object, to every component on that body's object, each component once; disabled
// components get it too (so they can enable themselves), dying ones do not. The argument is the other side's
// collider; if that collider has been destroyed meanwhile, a stand-in (Collider::IsStandIn) with its name,
// tag, layer and shape.
//
// Collisions. Two bodies, or a body and a static collider, of which at least one is dynamic, get
// OnCollisionEnter when their solid shapes first touch and OnCollisionExit when they no longer do (or when
// one side leaves the world, as for triggers). A body counts as one side whatever number of colliders it
// has. The events go to the body's object and to the object of the collider that touched, as for triggers.
//
// Order. Within a step all exits come first (triggers, then collisions), then the enters (triggers, then
// collisions), then the stays; within each group, pairs in the order their colliders (bodies) entered the
// world, and for each pair the side that entered first gets the call first. A callback may destroy or
// deactivate objects, move bodies and add or remove colliders: the events are buffered; an enter or stay is
// dropped when its pair has ended meanwhile, and before each call the receiving side is checked to be still
// in the world (an exit goes only to a side that had the enter). Callbacks may run queries.
//
// Queries sync the transforms first, so they see objects where game code put them; that is a pass over every
// collider (some 30 ns each), which SetAutoSyncTransforms(false) saves: queries then see the world as of the
// last step or SyncTransforms(). Stepping is deterministic: the same scene built the same way with the same
// inputs gives the same poses and events.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class PhysicsWorld;

class PhysicsSystem : public System {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    /// The current runtime's physics system, added to it when it has none; nullptr without a runtime.
    static PhysicsSystem* ForCurrentRuntime();

    /// One physics step of `dt` seconds and its callbacks (see the top of this file).
    void FixedStep(float dt) override;

    /* SETTINGS */
    /// Acceleration of gravity, m/s²; (0, -9.81, 0) by default.
    Vec3 Gravity() const;
    void SetGravity(const Vec3& g);
    /// Whether layers `a` and `b` (0..31) pass through each other; applies to the bodies and triggers already
    /// in the world too. Layers out of range log an error.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    /* QUERIES */
    /// First hit along the ray within `maxDistance` metres (cut to 10 km) on the layers in `layerMask`.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit* hit, QueryTriggers triggers);
    /// Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       uint32_t layerMask, QueryTriggers triggers);
    /// Colliders touching or inside the sphere, in the order they entered the world; pointers for the
    /// current call only.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                         QueryTriggers triggers);
    /// Colliders touching or inside the box (half extents, turned by `orientation`).
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                      uint32_t layerMask, QueryTriggers triggers);
    /// Pushes transform and field changes to the world now (steps do it themselves, and so do queries unless
    /// auto sync is off).
    void SyncTransforms();
    /// Whether each query syncs transforms first (on by default).
    void SetAutoSyncTransforms(bool on);
    bool AutoSyncTransforms() const;

    /* STATISTICS */
    /// Bodies, colliders and made joints in the world.
    size_t BodyCount() const;
    size_t ColliderCount() const;
    size_t JointCount() const;
    /// Physics steps run so far.
    uint64_t StepCount() const;
    /// A number that changes whenever the solid colliders no dynamic body carries may have changed: one
    /// entered or left the world, changed its shape, or (a static one) was moved as of the last sync; a body
    /// turned kinematic or back. The motion of a kinematic body does not change it. For caches of the ground
    /// layout (navigation).
    uint64_t StaticLayoutVersion() const;

    /// The world behind this system, for the physics components; its header is private to engine/physics.
    PhysicsWorld& World() { return *world_; }

  private:
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace engine
