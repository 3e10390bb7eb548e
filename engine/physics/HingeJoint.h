#pragma once
// Hinges the Rigidbody on this object to `connectedBody` (or to the world when none is set) about `axis`
// through `anchor`, both in this object's local space. The angle is 0 where the bodies were when the joint
// was made and grows turning this body about the axis by the right-hand rule relative to the other. The
// motor drives that turning speed; the limits hold the angle within [min, max].
//
// The joint is made at the first fixed step (or query) at which its body and the connected body are both in
// the world, and unmade when either leaves. A set connectedBody that is destroyed leaves the joint unmade.
// Motor and limit changes take effect at the next fixed step; a new connectedBody remakes the joint.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

class HingeJoint : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<HingeJoint>& type);
    ~HingeJoint() override;

    /* LIFECYCLE */
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /* STATE */
    /// Current angle in degrees, in (-180, 180]; 0 while the joint is not made.
    float angle() const;
    /// Current turning speed in degrees/s; 0 while the joint is not made.
    float velocity() const;
    /// True while the joint acts on the bodies.
    bool IsMade() const;

    /* FIELDS */
    /// The other body; none hinges to the world.
    Ref<Rigidbody> connectedBody;
    /// Pivot in this object's local space (scaled with the object).
    Vec3 anchor{0, 0, 0};
    /// Hinge axis in this object's local space.
    Vec3 axis{1, 0, 0};
    /// Drives the hinge with `motor`.
    bool useMotor = false;
    JointMotor motor;
    /// Holds the angle within `limits`.
    bool useLimits = false;
    JointLimits limits;

  private:
    friend class PhysicsWorld;

    // Set while registered; the runtime owns the system and outlives its components.
    PhysicsSystem* system_ = nullptr;
};

}  // namespace engine
