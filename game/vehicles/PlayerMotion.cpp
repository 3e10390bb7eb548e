/*
 * Turns an input direction into velocities for the rigid body. Move() brings the input into the
 * body's own axes, refreshes the ground state, splits the input into a turn angle and a forward
 * amount, and hands these to the animator and then to the body. The order matters: the ground
 * normal is used right after CheckGroundStatus(), and TurnRate() reads the turn amount stored just
 * before. Without a rigid body the animator is still fed, but nothing moves.
 */
#include "game/vehicles/PlayerMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/JoystickControl.h"

namespace game {

using engine::Vec3;

namespace {

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void PlayerMotion::Awake() {
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    m_Capsule = GetComponent<engine::CapsuleCollider>();
    const int ground = engine::Layers::NameToLayer("Ground");
    // One bit per layer: layer 5 gives mask 32. A missing layer gives 0, which CheckGroundStatus()
    // takes as never grounded.
    mGroundLayerMask = ground >= 0 ? (1u << ground) : 0;
    if (ground < 0)
        engine::Log::Warning("PlayerMotion on '" + Name() + "': no \"Ground\" layer, never grounded");
}

void PlayerMotion::Start() {
    if (engine::Runtime* rt = engine::Runtime::Current())
        joystickControl = rt->FindObjectOfType<JoystickControl>();
}

void PlayerMotion::Move(Vec3 move) {
    // A NaN or infinite input counts as no input; otherwise it would spread into the stored
    // amounts and the body's velocity.
    if (!Finite(move)) move = Vec3(0, 0, 0);
    engine::Rigidbody* body = m_Rigidbody.Get();
    const engine::Quat rotation = body ? body->rotation() : transform().Rotation();
    Vec3 local = glm::inverse(rotation) * move;

    CheckGroundStatus();
    local -= m_GroundNormal * glm::dot(local, m_GroundNormal);
    // The angle from straight ahead, in radians. Local input (1, 0, 0) gives pi/2 and a forward
    // amount of 0, so the body turns on the spot; no input gives atan2(0, 0) = 0, no turn.
    m_TurnAmount = std::atan2(local.x, local.z);
    m_ForwardAmount = local.z;
    UpdateAnimator(local);

    if (body == nullptr) return;
    // The velocity is set, not added to, so a forward amount of 0 stops the body. This is why
    // Move() must also be called when there is no input.
    body->SetVelocity(rotation * engine::math::Forward() * (m_ForwardAmount * BaseMoveSpeed));
    const engine::Runtime* rt = engine::Runtime::Current();
    body->SetAngularVelocity(Vec3(0, TurnRate(rt ? rt->clock().FixedDeltaTime() : 0.02f), 0));

    // Keeps only the heading, and writes the rotation only when there is some tilt to remove.
    const Vec3 euler = engine::math::EulerAngles(rotation);
    if (euler.x != 0 || euler.z != 0) body->SetRotation(engine::math::Euler(Vec3(0, euler.y, 0)));
}

float PlayerMotion::TurnRate(float dt) const {
    const float k = std::abs(m_TurnAmount) < SettleTurn ? SettleFactor : 1.0f;
    float rate = k * m_TurnAmount * m_MovingTurnSpeed;
    if (!std::isfinite(rate)) return 0;
    // Turning past the wanted heading within one step would swing the body back and forth for ever; the
    // limit keeps the turn a turn and not a snap.
    if (dt > 0) rate = std::clamp(rate, -std::abs(m_TurnAmount) / dt, std::abs(m_TurnAmount) / dt);
    // A negative or non-finite setting becomes 0, which stops turning; std::clamp needs a lower
    // bound that is not above the upper one.
    const float limit = std::isfinite(maxTurnSpeed) ? std::max(0.0f, maxTurnSpeed) : 0.0f;
    return std::clamp(rate, -limit, limit);
}

void PlayerMotion::CheckGroundStatus() {
    engine::RaycastHit hit;
    const Vec3 origin = transform().Position() + Vec3(0, 0.1f, 0);
    const bool grounded =
        mGroundLayerMask != 0 && m_GroundCheckDistance > 0 &&
        engine::Physics::Raycast(origin, Vec3(0, -1, 0), m_GroundCheckDistance, mGroundLayerMask, &hit);
    // The engine's animator has keyframed clips and no root motion, so only the normal and the flag follow.
    m_IsGrounded = grounded;
    // In the air, or on a hit without a usable normal, straight up stands in, so Move() has a
    // finite normal to work with.
    m_GroundNormal = grounded && Finite(hit.normal) ? hit.normal : Vec3(0, 1, 0);
}

void PlayerMotion::UpdateAnimator(const Vec3& move) {
    engine::Animator* animator = m_Animator.Get();
    if (animator == nullptr) return;
    animator->SetFloat("Forward", m_ForwardAmount);
    // Never sent below 3: half input at a base speed of 3 would be 1.5, but 3 is sent.
    animator->SetFloat("MoveSpeed", std::max(BaseMoveSpeed * m_ForwardAmount, 3.0f));
    animator->SetBool("OnGround", m_IsGrounded);
    animator->SetSpeed(m_IsGrounded && glm::length(move) > 0 ? m_AnimSpeedMultiplier : 1.0f);
}

void PlayerMotion::Reflect(engine::TypeBuilder<PlayerMotion>& type) {
    type.Field("m_MovingTurnSpeed", &PlayerMotion::m_MovingTurnSpeed)
        .Field("m_StationaryTurnSpeed", &PlayerMotion::m_StationaryTurnSpeed)
        .Field("m_AnimSpeedMultiplier", &PlayerMotion::m_AnimSpeedMultiplier)
        .Field("m_GroundCheckDistance", &PlayerMotion::m_GroundCheckDistance)
        .Field("BaseMoveSpeed", &PlayerMotion::BaseMoveSpeed)
        .Field("maxTurnSpeed", &PlayerMotion::maxTurnSpeed)
        .Field("m_Rigidbody", &PlayerMotion::m_Rigidbody)
        .Field("m_Capsule", &PlayerMotion::m_Capsule)
        .Field("m_Animator", &PlayerMotion::m_Animator)
        .Field("m_IsGrounded", &PlayerMotion::m_IsGrounded)
        .Field("m_GroundNormal", &PlayerMotion::m_GroundNormal)
        .Field("m_TurnAmount", &PlayerMotion::m_TurnAmount)
        .Field("m_ForwardAmount", &PlayerMotion::m_ForwardAmount)
        .Field("joystickControl", &PlayerMotion::joystickControl);
}

}  // namespace game
