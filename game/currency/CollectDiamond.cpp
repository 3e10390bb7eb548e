/*
 * Turns a collision with the player's truck into a diamond payout. Awake fills in references left
 * unset, and OnCollisionEnter passes truck contacts to Collect, which starts the pickup animation,
 * books the diamonds with a delay and raises OnHit.
 */
#include "game/currency/CollectDiamond.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/currency/CurrencyTypes.h"

namespace game {

void CollectDiamond::Awake() {
    if (!mRigidbody) mRigidbody = GetComponent<engine::Rigidbody>();
    if (!mCollider) mCollider = GetComponentInChildren<engine::Collider>(true);
}

void CollectDiamond::Start() {
    if (engine::Rigidbody* body = mRigidbody.Get()) {
        body->drag = 1;
    } else {
        engine::Log::Warning("CollectDiamond '" + Name() + "' has no Rigidbody");
    }
}

void CollectDiamond::OnCollisionEnter(const engine::Collision& collision) {
    if (collected_ || !IsTruckContact(collision)) return;
    Collect();
}

void CollectDiamond::Collect() {
    if (collected_) return;
    // Set before the rest, so neither a contact during the animation nor an OnHit listener calling
    // back can pay twice.
    collected_ = true;
    PlayPickupCollect(*this, mRigidbody.Get(), mCollider.Get());
    // Without a GameManager nothing is booked, yet OnHit is still raised.
    if (GameManager* gm = GameManager::Instance()) gm->AddDiamondDelaySmooth(diamond, PickupCollectSeconds);
    OnHit.Raise(diamond);
}

void CollectDiamond::Reflect(engine::TypeBuilder<CollectDiamond>& type) {
    type.Field("diamond", &CollectDiamond::diamond)
        .Field("mRigidbody", &CollectDiamond::mRigidbody)
        .Field("mCollider", &CollectDiamond::mCollider);
}

}  // namespace game
