/*
 * Collects a money note when a collector enters its trigger. IsCollector decides who counts;
 * Collect starts the rise, shrink and spin, books the coins and gives the note back to the pool.
 * As the same object is used again, OnEnable undoes what the last collection left, using the scale
 * kept by Awake.
 */
#include "game/currency/CollectMoney.h"

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenFacade.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/currency/CurrencyTypes.h"
#include "game/currency/ICollectTruckRider.h"

namespace game {

namespace {
constexpr float CollectSeconds = 0.6f;
constexpr float CoinDelay = 0.1f;
// Shorter than CollectSeconds, so a pooled note goes back about halfway through its 0.6 s
// animation.
constexpr float RecycleAfter = 0.31f;

// Searches the object, then its parents one by one, so the nearest rider wins; null when there is
// none.
const ICollectTruckRider* RiderOf(const engine::GameObject& go) {
    for (const engine::GameObject* g = &go; g != nullptr; g = g->Parent()) {
        for (const auto& c : g->Components()) {
            if (const auto* rider = dynamic_cast<const ICollectTruckRider*>(c.get())) return rider;
        }
    }
    return nullptr;
}
}  // namespace

void CollectMoney::Awake() {
    saveScale = transform().LocalScale();
}

void CollectMoney::OnEnable() {
    // A reused note may still carry the rise of its last collection: the pool recycles before it ends.
    engine::tween::KillTarget(&gameObject());
    isHitted = false;
    // Must follow the stopping of the tweens, as a scale tween still running would overwrite it.
    transform().SetLocalScale(saveScale);
}

bool CollectMoney::IsCollector(const engine::Collider& other) {
    // A runner truck counts by its tag alone. A collect car needs the tag on the touching collider
    // itself and a rider who is in the truck at that moment.
    if (other.CompareTagInBody(RUNNER_TRUCK_TAG)) return true;
    if (!other.CompareTag(COLLECT_CAR_TAG)) return false;
    const ICollectTruckRider* rider = RiderOf(other.gameObject());
    return rider != nullptr && rider->IsInCollectTruck();
}

void CollectMoney::OnTriggerEnter(engine::Collider& other) {
    if (isHitted || !IsCollector(other)) return;
    Collect();
}

void CollectMoney::Collect() {
    if (isHitted) return;
    isHitted = true;
    engine::GameObject* go = &gameObject();
    engine::Transform& t = transform();
    engine::tween::Move(go, t.Position() + engine::Vec3(0, 10, 0), CollectSeconds);
    engine::tween::Scale(go, saveScale * 0.3f, CollectSeconds);
    // A target 360 degrees on is the same facing, so this mode is what asks for the full turn.
    engine::tween::Rotate(go, t.EulerAngles() + engine::Vec3(0, 360, 0), CollectSeconds,
                          engine::RotateMode::FastBeyond360);
    if (GameManager* gm = GameManager::Instance()) gm->AddCoinDelaySmooth(money, CoinDelay);
    OnHit.Raise(money);
    // With a pool the note stays visible for RecycleAfter seconds; without one it is handed to
    // Destroy with no such delay.
    if (PoolManager* pool = PoolManager::Instance()) {
        pool->RecyclePool(RecycleAfter, go);
    } else if (engine::Runtime* rt = engine::Runtime::Current()) {
        rt->Destroy(go);
    }
}

void CollectMoney::Reflect(engine::TypeBuilder<CollectMoney>& type) {
    type.Field("money", &CollectMoney::money)
        .Field("saveScale", &CollectMoney::saveScale)
        .Field("isHitted", &CollectMoney::isHitted);
}

}  // namespace game
