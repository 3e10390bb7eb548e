#include "game/currency/CollectDiamond.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenFacade.h"
#include "game/core/GameManager.h"
#include "game/currency/CurrencyTypes.h"

namespace game {

namespace {
constexpr float CollectSeconds = 0.3f;
constexpr float DestroyAfter = 0.31f;
}  // namespace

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
    collected_ = true;
    if (engine::Rigidbody* body = mRigidbody.Get()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
        body->isKinematic = true;
    }
    if (engine::Collider* collider = mCollider.Get()) collider->isTrigger = true;

    engine::GameObject* go = &gameObject();
    engine::Transform& t = transform();
    engine::tween::Move(go, t.Position() + engine::Vec3(0, 3, 0), CollectSeconds);
    engine::tween::Scale(go, t.LocalScale() * 0.3f, CollectSeconds);
    engine::tween::Rotate(go, t.EulerAngles() + engine::Vec3(0, 360, 0), CollectSeconds,
                          engine::RotateMode::FastBeyond360);

    if (GameManager* gm = GameManager::Instance()) gm->AddDiamondDelaySmooth(diamond, CollectSeconds);
    OnHit.Raise(diamond);

    if (engine::Runtime* rt = engine::Runtime::Current()) {
        rt->scheduler().Delay(this, DestroyAfter, [this] {
            if (engine::Runtime* now = engine::Runtime::Current()) now->Destroy(&gameObject());
        });
    }
}

}  // namespace game
