#pragma once
// A rigid body: its object (with the colliders on it and on its children, as one compound shape) moves under
// gravity, forces and contacts, or, when kinematic, where game code puts it.
//
// The body is in the physics world while the component is enabled on an active object. Each fixed step,
// before the physics step, transform changes made by game code are pushed to it (a teleport: the velocity is
// kept for a dynamic body, zero for a kinematic one); after the step a dynamic body writes its pose back to
// its object's transform. A kinematic body moved with MovePosition / MoveRotation gets the velocity of that
// move, so it pushes dynamic bodies along. The centre of mass is the object's origin. Field changes take
// effect at the next fixed step.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;

class Rigidbody : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<Rigidbody>& type);
    ~Rigidbody() override;

    /* LIFECYCLE */
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /* POSE */
    /// World position of the body (its object's position when it is not in the world).
    Vec3 position() const;
    /// World rotation of the body.
    Quat rotation() const;
    /// Teleports the body and its object.
    void SetPosition(const Vec3& p);
    /// Teleports the body's rotation and its object's.
    void SetRotation(const Quat& q);
    /// Moves a kinematic body to `p` during the next fixed step, with the velocity that takes; on a dynamic
    /// body it teleports.
    void MovePosition(const Vec3& p);
    /// Turns a kinematic body to `q` during the next fixed step (see MovePosition).
    void MoveRotation(const Quat& q);

    /* MOTION */
    /// Linear velocity, m/s.
    Vec3 velocity() const;
    /// Sets the linear velocity (frozen axes stay 0); wakes the body.
    void SetVelocity(const Vec3& v);
    /// Angular velocity, radians/s about the world axes.
    Vec3 angularVelocity() const;
    /// Sets the angular velocity (frozen axes stay 0); wakes the body.
    void SetAngularVelocity(const Vec3& w);
    /// Pushes the body at its centre of mass (see ForceMode for units); wakes it. Ignored when kinematic.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Pushes at a world point, which also turns the body.
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    /// Turns the body about the world axes (see ForceMode for units); wakes it. Ignored when kinematic.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    /* SLEEP */
    /// Puts the body to sleep (it stops) until a contact, a force or WakeUp wakes it.
    void Sleep();
    /// Wakes the body (asleep or not, it may sleep again only after a while at rest).
    void WakeUp();
    /// True while the body sleeps (it neither moves nor is integrated).
    bool IsSleeping() const;

    /* FIELDS */
    /// Kilograms, > 0.
    float mass = 1;
    /// Linear damping per second: velocity shrinks by 1 / (1 + drag·dt) each step.
    float drag = 0;
    /// Angular damping per second, as `drag`.
    float angularDrag = 0.05f;
    /// Falls under the world's gravity.
    bool useGravity = true;
    /// Moved only by game code (transform, MovePosition); pushes dynamic bodies, is never pushed.
    bool isKinematic = false;
    /// Locks motion along or about world axes.
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezePositionZ = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    /// Kinetic energy per kilogram below which the body may fall asleep; 0 never sleeps.
    float sleepThreshold = 0.005f;

  private:
    friend class PhysicsWorld;

    // Set while registered; the runtime owns the system and outlives its components.
    PhysicsSystem* system_ = nullptr;
    Vec3 velocity_{0, 0, 0};  // kept while out of the world, handed to the body when it enters
    Vec3 angularVelocity_{0, 0, 0};
};

}  // namespace engine
