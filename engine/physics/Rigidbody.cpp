/*
 * Gives game code one interface to a rigid body whether or not it is in the physics world. Each
 * call looks up the Bullet body by object id: if found, reads and writes go straight to it,
 * otherwise the pose comes from the transform and velocities from the two kept fields. Enabling
 * asks the world to add the body, while disabling and destroying ask it to remove it. `system_` is
 * only read here, so the world has to set it before the calls can reach a body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Reflect.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
btRigidBody* BodyOf(PhysicsSystem* system, ObjectId id) {
    return system ? system->World().FindBody(id) : nullptr;
}

// A missing body counts as not dynamic, so callers can reject null and kinematic bodies with one
// test.
bool Dynamic(const btRigidBody* b) {
    return b && !b->isKinematicObject();
}

// Inertia tensor in world space times `v` (from the diagonal in body space; frozen axes have none).
btVector3 InertiaTimes(const btRigidBody& b, const btVector3& v) {
    // Bullet stores the inverse inertia: 0.5 on an axis gives 2 back, and 0 stays 0 instead of
    // becoming infinite.
    const btVector3 inv = b.getInvInertiaDiagLocal();
    const btVector3 diag(inv.x() != 0 ? 1 / inv.x() : 0, inv.y() != 0 ? 1 / inv.y() : 0,
                         inv.z() != 0 ? 1 / inv.z() : 0);
    const btMatrix3x3& r = b.getWorldTransform().getBasis();
    // The transpose of a rotation is its inverse, so `v` is taken into body space, scaled per axis
    // there, and turned back to world space.
    return r * (diag * (r.transpose() * v));
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (system_) system_->World().Forget(Id());
}

void Rigidbody::OnEnable() {
    // Without a physics system the component stays unregistered and the setters work on the
    // transform and the kept velocities.
    if (PhysicsSystem* s = PhysicsSystem::ForCurrentRuntime()) s->World().AddBody(*this, *s);
}

void Rigidbody::OnDisable() {
    if (system_) system_->World().RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (system_) system_->World().RemoveBody(*this);
}

/* POSE */

Vec3 Rigidbody::position() const {
    if (const btRigidBody* b = BodyOf(system_, Id())) return ToVec3(b->getWorldTransform().getOrigin());
    return transform().Position();
}

Quat Rigidbody::rotation() const {
    if (const btRigidBody* b = BodyOf(system_, Id())) return ToQuat(b->getWorldTransform().getRotation());
    return transform().Rotation();
}

void Rigidbody::SetPosition(const Vec3& p) {
    if (system_) {
        // Passes the current rotation along, since a teleport sets the whole pose.
        system_->World().TeleportBody(*this, p, rotation());
    } else {
        transform().SetPosition(p);
    }
}

void Rigidbody::SetRotation(const Quat& q) {
    if (system_) {
        system_->World().TeleportBody(*this, position(), glm::normalize(q));
    } else {
        transform().SetRotation(q);
    }
}

void Rigidbody::MovePosition(const Vec3& p) {
    // A move target needs both a system and the kinematic flag; in any other case the move is a
    // plain teleport.
    if (system_ && isKinematic) {
        system_->World().SetMoveTarget(Id(), &p, nullptr);
    } else {
        SetPosition(p);
    }
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (system_ && isKinematic) {
        const Quat n = glm::normalize(q);
        system_->World().SetMoveTarget(Id(), nullptr, &n);
    } else {
        SetRotation(q);
    }
}

/* MOTION */

Vec3 Rigidbody::velocity() const {
    if (const btRigidBody* b = BodyOf(system_, Id())) return ToVec3(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (btRigidBody* b = BodyOf(system_, Id())) {
        // The factor works per axis: (3, 4, 5) with factor (1, 0, 1) gives (3, 0, 5), which keeps
        // a frozen axis at 0.
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
        // Setting a velocity does not wake a sleeping Bullet body by itself.
        b->activate(true);
    } else {
        velocity_ = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (const btRigidBody* b = BodyOf(system_, Id())) return ToVec3(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (btRigidBody* b = BodyOf(system_, Id())) {
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        b->activate(true);
    } else {
        angularVelocity_ = w;
    }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    btRigidBody* b = BodyOf(system_, Id());
    if (b == nullptr) {
        // Not in the world yet: only what changes the velocity at once is kept.
        if (isKinematic) return;
        // An impulse of 10 on a mass of 2 adds 5 to the velocity. The mass test prevents a
        // division by zero. Force and Acceleration need a time step to act over, so they are
        // dropped.
        if (mode == ForceMode::Impulse && mass > 0) velocity_ += force / mass;
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    if (!Dynamic(b)) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Dividing by the inverse mass multiplies by the mass: 3 at mass 2 becomes a force of
            // 6, which Bullet's integration turns back into an acceleration of 3.
            b->applyCentralForce(f / b->getInvMass());
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Only the added part is masked by the factor; the mass plays no role.
            b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    btRigidBody* b = BodyOf(system_, Id());
    if (!Dynamic(b)) {
        // Without a body only the linear part can be kept, through AddForce; the turning part is
        // lost. A kinematic body ignores the call.
        if (b == nullptr) AddForce(force, mode);
        return;
    }
    const btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    // Scales the two mass-independent modes by the mass, so that they can share the calls below
    // with Force and Impulse.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f /= b->getInvMass();
    // Forces add up until the next physics step, while impulses change both velocities at once.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        b->applyForce(f, rel);
    } else {
        b->applyImpulse(f, rel);
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* b = BodyOf(system_, Id());
    if (b == nullptr) {
        // An Impulse would need the inertia, which only the Bullet body has, so just
        // VelocityChange is kept.
        if (!isKinematic && mode == ForceMode::VelocityChange) angularVelocity_ += torque;
        return;
    }
    if (!Dynamic(b)) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the inertia cancels the inverse inertia Bullet applies to a torque,
            // so `torque` acts as an angular acceleration.
            b->applyTorque(InertiaTimes(*b, t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

/* SLEEP */

void Rigidbody::Sleep() {
    btRigidBody* b = BodyOf(system_, Id());
    if (!Dynamic(b)) return;
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    // The forced call also overrides DISABLE_DEACTIVATION, which the plain setter leaves in place.
    b->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    btRigidBody* b = BodyOf(system_, Id());
    if (!Dynamic(b)) return;
    // A threshold of 0 selects the state in which Bullet never lets the body fall asleep.
    b->forceActivationState(sleepThreshold > 0 ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    // Restarts the rest timer, or time already spent at rest would count towards the next sleep.
    b->setDeactivationTime(0);
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = BodyOf(system_, Id());
    // A body that merely wants to deactivate still counts as awake.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) {
    type.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezePositionX", &Rigidbody::freezePositionX)
        .Field("freezePositionY", &Rigidbody::freezePositionY)
        .Field("freezePositionZ", &Rigidbody::freezePositionZ)
        .Field("freezeRotationX", &Rigidbody::freezeRotationX)
        .Field("freezeRotationY", &Rigidbody::freezeRotationY)
        .Field("freezeRotationZ", &Rigidbody::freezeRotationZ)
        .Field("sleepThreshold", &Rigidbody::sleepThreshold);
}

}  // namespace engine
