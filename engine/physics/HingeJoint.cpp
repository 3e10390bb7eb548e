/*
 * Forwards a hinge component's lifecycle events and state queries to the PhysicsWorld, which does
 * the actual joint work. Apart from OnEnable and Reflect, each method goes through system_, which
 * is tested here but not assigned; while it is null, removals do nothing and queries answer 0 or
 * false.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

HingeJoint::~HingeJoint() {
    // Hands over the id and not the object, which is already being torn down at this point.
    if (system_) system_->World().Forget(Id());
}

void HingeJoint::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::ForCurrentRuntime()) s->World().AddJoint(*this, *s);
}

void HingeJoint::OnDisable() {
    if (system_) system_->World().RemoveJoint(*this);
}

void HingeJoint::OnDestroy() {
    if (system_) system_->World().RemoveJoint(*this);
}

float HingeJoint::angle() const {
    return system_ ? system_->World().HingeAngle(Id()) : 0.0f;
}

float HingeJoint::velocity() const {
    return system_ ? system_->World().HingeVelocity(Id()) : 0.0f;
}

bool HingeJoint::IsMade() const {
    return system_ && system_->World().JointMade(Id());
}

void HingeJoint::Reflect(TypeBuilder<HingeJoint>& type) {
    type.Field("connectedBody", &HingeJoint::connectedBody)
        .Field("anchor", &HingeJoint::anchor)
        .Field("axis", &HingeJoint::axis)
        .Field("useMotor", &HingeJoint::useMotor)
        .Field("motor", &HingeJoint::motor)
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("limits", &HingeJoint::limits);
}

}  // namespace engine
