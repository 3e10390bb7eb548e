#pragma once
// Moves and turns the walking body (the object "Player", a rigid body on a capsule): each fixed step it walks
// forward by the part of the input that lies ahead of it and turns on the spot towards the rest, keeps the
// body upright and feeds the character model's animation parameters.

#include <cstdint>

#include "engine/anim/AnimFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/physics/PhysicsFwd.h"

namespace game {

class JoystickControl;

class PlayerMotion : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<PlayerMotion>& type);
    /// Below this turn (radians) the body turns at a tenth of its rate, settling softly when nearly aligned.
    static constexpr float SettleTurn = 0.05f;
    /// Share of the turn rate used below SettleTurn.
    static constexpr float SettleFactor = 0.1f;

    void Awake() override;
    void Start() override;

    /* MOVEMENT */
    /// Moves by `move`, a world direction whose length is the input strength (0..1). Once per fixed step.
    void Move(engine::Vec3 move);

    /* FIELDS */
    float m_MovingTurnSpeed = 360;
    float m_StationaryTurnSpeed = 180;
    float m_AnimSpeedMultiplier = 1;
    /// Length of the ground ray, metres, from 0.1 above the body's origin.
    float m_GroundCheckDistance = 0.1f;
    /// Metres per second at full forward input.
    float BaseMoveSpeed = 3;
    /// The fastest the body turns, radians per second (a rigid body's usual limit).
    float maxTurnSpeed = 7;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::CapsuleCollider> m_Capsule;
    /// The visible character model's animator (set by PlayerAnimatorControl::Show).
    engine::Ref<engine::Animator> m_Animator;
    bool m_IsGrounded = false;
    engine::Vec3 m_GroundNormal{0, 1, 0};
    float m_TurnAmount = 0;
    float m_ForwardAmount = 0;
    uint32_t mGroundLayerMask = 0;
    engine::Ref<JoystickControl> joystickControl;

  private:
    void CheckGroundStatus();
    void UpdateAnimator(const engine::Vec3& move);
    float TurnRate(float dt) const;
};

}  // namespace game
