/*
 * Hands the tractor to and from the player and feeds its fields to TruckDriving in each fixed
 * step. StartControl and StartControlAt both end in TakeControl, which names this head to a
 * separate trailer, places the tractor, lines the trailer up and activates the object, in that
 * order. ParkAt goes through StopControl instead and leaves the object hidden. They share
 * isControl: enabling sets it, disabling clears it, and the truck drives only while it is set.
 */
#include "game/vehicles/TruckHead.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/JoystickControl.h"
#include "game/vehicles/TruckDriving.h"
#include "game/vehicles/TruckTrailer.h"

namespace game {

using engine::Vec3;

void TruckHead::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!rb) engine::Log::Warning("TruckHead on '" + Name() + "' has no Rigidbody; it cannot drive");
    FindJoystick();
    // Uses the reference directly, not SeparateTrailer, so a trailer component on this same object
    // learns its head too.
    if (TruckTrailer* trailer = truckTrailer.Get()) trailer->SetTruckHead(this);
}

void TruckHead::OnEnable() {
    if (CameraControl* camera = CameraControl::GetCameraControl()) camera->SetFollower(&gameObject());
    StartControl(nullptr);
}

void TruckHead::Start() {
    // A joystick or camera later in the scene is not awake yet when the truck wakes: look again once all are.
    FindJoystick();
    // Asks for the camera only while the player has this truck; one already left or parked must
    // not pull the view to itself.
    if (CameraControl* camera = CameraControl::GetCameraControl(); camera != nullptr && isControl)
        camera->SetFollower(&gameObject());
}

void TruckHead::OnDisable() {
    // Deactivation may come from a parent (the truck of another level is shown): setting the object's
    // own flag here would keep it hidden when its level comes back.
    isControl = false;
}

void TruckHead::FindJoystick() {
    JoystickControl::Resolve(joystickControl);
}

void TruckHead::StartControl(const engine::GameObject* target) {
    // The truck as its own target means the same as no target: take control where it stands.
    if (target == nullptr || target == &gameObject()) {
        TakeControl(nullptr, nullptr);
        return;
    }
    const Vec3 p = target->transform().Position();
    const engine::Quat q = target->transform().Rotation();
    TakeControl(&p, &q);
}

void TruckHead::StartControlAt(const Vec3& position, const engine::Quat& rotation) {
    TakeControl(&position, &rotation);
}

void TruckHead::TakeControl(const Vec3* position, const engine::Quat* rotation) {
    isControl = true;
    // A truck that never woke has not told its trailer where it hangs yet: before the tractor moves.
    if (TruckTrailer* trailer = SeparateTrailer()) trailer->SetTruckHead(this);
    engine::Rigidbody* body = rb.Get();
    if (position != nullptr && rotation != nullptr) {
        if (body != nullptr) {
            body->SetPosition(*position);
            body->SetRotation(*rotation);
        } else {
            transform().SetPositionAndRotation(*position, *rotation);
        }
    }
    // Motion left from before the takeover would carry the truck away from its new pose.
    if (body != nullptr) {
        body->SetVelocity(Vec3(0, 0, 0));
        body->SetAngularVelocity(Vec3(0, 0, 0));
    }
    // Comes after the tractor is placed, so the trailer lines up behind the new pose and not the
    // old one.
    if (TruckTrailer* trailer = SeparateTrailer()) {
        trailer->gameObject().SetActive(true);
        trailer->FallInLine();
    }
    // For a hidden truck this leads to OnEnable, which comes back to TakeControl without a pose,
    // so the pose set above stands.
    gameObject().SetActive(true);
}

void TruckHead::StopControl() {
    isControl = false;
    if (engine::Rigidbody* body = rb.Get()) TruckDriving::Stop(*body, false);
    gameObject().SetActive(false);
    if (TruckTrailer* trailer = SeparateTrailer()) trailer->gameObject().SetActive(false);
}

// StopControl clears the tractor's own active flag, so activating a parent afterwards, as
// TruckControl::ChangeTruck does, does not hand this truck to the player.
void TruckHead::ParkAt(const Vec3& position, const engine::Quat& rotation) {
    StopControl();
    if (TruckTrailer* trailer = SeparateTrailer()) trailer->SetTruckHead(this);
    // Out of the physics world now: the transforms are the poses the bodies come back with.
    transform().SetPositionAndRotation(position, rotation);
    if (TruckTrailer* trailer = SeparateTrailer()) trailer->FallInLine();
}

// Gives null for a trailer component on the tractor's own object; callers would otherwise line the
// tractor up behind itself.
TruckTrailer* TruckHead::SeparateTrailer() const {
    TruckTrailer* trailer = truckTrailer.Get();
    return trailer != nullptr && &trailer->gameObject() != &gameObject() ? trailer : nullptr;
}

void TruckHead::FixedUpdate() {
    engine::Rigidbody* body = rb.Get();
    if (body == nullptr) return;
    const TruckDriving::Setup setup{speed, steeringSpeed, MAX_ANGLE, leftFontWheelTrans.Get(),
                                    rightFronWheelTrans.Get()};
    // The braces bind the three fields by reference, so the step's results show in the reflected
    // data.
    TruckDriving::FixedStep(*body, isControl, joystickControl.Get(), setup,
                            {forward, m_TurnAmount, offsetAngle});
}

// Each tag selects a fixed camera instead of toggling, so touching the same door again asks for
// the same view.
void TruckHead::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(DoorInTrigger)) {
        if (CameraControl* camera = CameraControl::GetCameraControl()) camera->ShowRacingCamera();
    } else if (other.CompareTag(DoorOutTrigger)) {
        if (CameraControl* camera = CameraControl::GetCameraControl()) camera->ShowPlayerCamera();
    }
}

void TruckHead::Reflect(engine::TypeBuilder<TruckHead>& type) {
    type.Field("rb", &TruckHead::rb)
        .Field("speed", &TruckHead::speed)
        .Field("steeringSpeed", &TruckHead::steeringSpeed)
        .Field("joystickControl", &TruckHead::joystickControl)
        .Field("leftFontWheelTrans", &TruckHead::leftFontWheelTrans)
        .Field("rightFronWheelTrans", &TruckHead::rightFronWheelTrans)
        .Field("truckTrailer", &TruckHead::truckTrailer)
        .Field("forward", &TruckHead::forward)
        .Field("m_TurnAmount", &TruckHead::m_TurnAmount)
        .Field("offsetAngle", &TruckHead::offsetAngle)
        .Field("MAX_ANGLE", &TruckHead::MAX_ANGLE)
        .Field("isControl", &TruckHead::isControl);
}

}  // namespace game
