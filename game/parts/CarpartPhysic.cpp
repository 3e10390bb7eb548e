/*
 * Takes a loose part from its throw to its pick-up. OnEnable stamps the time, Start throws the
 * body, and both trigger callbacks lead to TryPickUp, which replaces this object with an ordinary
 * part from CarpartCreate.
 */
#include "game/parts/CarpartPhysic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/parts/CarpartCreate.h"
#include "game/parts/CarpartStorage.h"

namespace game {

namespace {

double LoosePartClock() {
    const engine::Runtime* rt = engine::Runtime::Current();
    // Without a runtime the clock stays at 0, so the pick-up delay never runs out.
    return rt != nullptr ? rt->clock().RealtimeSinceStartup() : 0.0;
}

}  // namespace

void CarpartPhysic::Awake() {
    if (rb.Get() == nullptr) rb = GetComponent<engine::Rigidbody>();
}

void CarpartPhysic::OnEnable() {
    enableTime_ = LoosePartClock();
    isCollided = false;
}

void CarpartPhysic::Start() {
    engine::Rigidbody* body = rb.Get();
    if (body == nullptr) return;
    const engine::Vec3 push(static_cast<float>(engine::Random::Range(-2, 2)),
                            static_cast<float>(engine::Random::Range(5, 9)),
                            static_cast<float>(engine::Random::Range(-2, 2)));
    body->AddForce(push, engine::ForceMode::VelocityChange);
    // AddTorque gets radians: 2000 degrees per second is about 34.9 rad/s.
    body->AddTorque(engine::Random::OnUnitSphere() * (ThrowSpin * engine::math::Deg2Rad),
                    engine::ForceMode::VelocityChange);
}

void CarpartPhysic::OnTriggerEnter(engine::Collider& other) {
    TryPickUp(other);
}

void CarpartPhysic::OnTriggerStay(engine::Collider& other) {
    TryPickUp(other);
}

void CarpartPhysic::SetTarget(CarpartStorage* storage) {
    carpartStorage = storage;
}

void CarpartPhysic::TryPickUp(engine::Collider& other) {
    if (isCollided || gameObject().IsDestroying()) return;
    // A part enabled at 10 s ignores touches until 13 s; isCollided stays false, so a later
    // OnTriggerStay can still succeed.
    if (LoosePartClock() - enableTime_ < PickUpDelay) return;
    if (!other.CompareTagInBody(BreakerTag) && !other.CompareTagInBody(TruckerTag)) return;
    // Set before the new part is made, so another collider touching this object stops at the first
    // check and one loose part yields at most one Carpart.
    isCollided = true;
    // Runs before the Destroy below because the new part takes its position from this object.
    CarpartCreate::CreateCarpart(carPartName, &gameObject(), carpartStorage.Get());
    if (engine::Rigidbody* body = rb.Get()) body->isKinematic = true;
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(&gameObject());
}

void CarpartPhysic::Reflect(engine::TypeBuilder<CarpartPhysic>& type) {
    type.Field("carPartName", &CarpartPhysic::carPartName)
        .Field("carpartStorage", &CarpartPhysic::carpartStorage)
        .Field("rb", &CarpartPhysic::rb)
        .Field("isCollided", &CarpartPhysic::isCollided);
}

}  // namespace game
