#include "game/currency/Money.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/currency/CurrencyTypes.h"

namespace game {

void Money::Awake() {
    if (!mRigidbody) mRigidbody = GetComponent<engine::Rigidbody>();
    if (!mCollider) mCollider = GetComponentInChildren<engine::Collider>(true);
}

void Money::Start() {
    engine::Rigidbody* body = mRigidbody.Get();
    if (body == nullptr) {
        engine::Log::Warning("Money '" + Name() + "' has no Rigidbody");
        return;
    }
    body->drag = 1;
    body->AddForce(force, engine::ForceMode::Impulse);
}

void Money::SetHome(const engine::Vec3& home) {
    home_ = home;
    hasHome_ = true;
}

void Money::FixedUpdate() {
    if (!hasHome_ || collected_) return;
    engine::Rigidbody* body = mRigidbody.Get();
    if (body == nullptr || body->isKinematic) return;
    const engine::Vec3 p = body->position();
    const engine::Vec2 drift(p.x - home_.x, p.z - home_.z);
    if (p.y >= home_.y - MaxSink && glm::dot(drift, drift) <= MaxDrift * MaxDrift) return;
    // A thin note can be knocked through the ground or flung away by a fast truck: drop it on the heap again.
    body->SetPosition(home_ + engine::Vec3(0, 1, 0));
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
}

void Money::OnCollisionEnter(const engine::Collision& collision) {
    if (collected_ || !IsTruckContact(collision)) return;
    Collect();
}

void Money::Collect() {
    if (collected_) return;
    collected_ = true;
    // Kinematic and a trigger at once: the truck must not push it again, nor touch it a second time.
    PlayPickupCollect(*this, mRigidbody.Get(), mCollider.Get());
    if (GameManager* gm = GameManager::Instance()) gm->AddCoinDelaySmooth(money, PickupCollectSeconds);
    OnHit.Raise(money);
}

void Money::Reflect(engine::TypeBuilder<Money>& type) {
    type.Field("money", &Money::money)
        .Field("force", &Money::force)
        .Field("mRigidbody", &Money::mRigidbody)
        .Field("mCollider", &Money::mCollider);
}

}  // namespace game
