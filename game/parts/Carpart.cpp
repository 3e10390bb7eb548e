#include "game/parts/Carpart.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenFacade.h"
#include "game/core/PoolManager.h"
#include "game/parts/CarpartStorage.h"

namespace game {

void Carpart::ReloadItem(const engine::Vec3& localPos, engine::GameObject* target) {
    gameObject().SetParent(target, false);
    transform().SetLocalPosition(localPos);
    transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
}

void Carpart::MoveTo(engine::GameObject* target, const engine::Vec3& localPos, int /*delayIndex*/,
                     std::function<void(CarPartName)> endCallBack) {
    engine::GameObject* go = &gameObject();
    // Killing the tweens of an earlier flight reports that flight's end before this one begins.
    engine::tween::KillTarget(go);
    EndFlight();
    go->SetParent(target, true);
    flightEnd_ = std::move(endCallBack);
    const engine::Ref<Carpart> self(this);
    auto land = [self] {
        if (Carpart* part = self.Get()) part->EndFlight();
    };
    engine::tween::LocalRotate(go, engine::Vec3(0), 0.5f);
    engine::tween::LocalJump(go, localPos, 1.0f, 1, 0.5f).OnComplete(land).OnKill(land);
}

void Carpart::EndFlight() {
    if (!flightEnd_) return;
    auto fn = std::move(flightEnd_);
    flightEnd_ = nullptr;
    fn(carPartName);
}

void Carpart::OnDestroy() {
    EndFlight();
}

void Carpart::SetTarget(CarpartStorage* carpartStorage) {
    engine::GameObject* go = &gameObject();
    engine::tween::KillTarget(go);
    engine::tween::Rotate(go, engine::Random::InsideUnitSphere() * 1000.0f, 1.0f, engine::RotateMode::Add)
        .SetEase(engine::Ease::OutSine);
    const engine::Ref<Carpart> self(this);
    const engine::Ref<CarpartStorage> storage(carpartStorage);
    engine::tween::Move(go, transform().Position() + engine::Vec3(0, 5, 0), 1.0f)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([self, storage] {
            Carpart* part = self.Get();
            if (part == nullptr) return;
            CarpartStorage* to = storage.Get();
            if (to != nullptr && to->TryStoreItem(part, 0)) return;
            // No room (or the storage is gone): the part has nowhere to be, and leaves no object behind.
            if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(&part->gameObject());
        });
}

void Carpart::SortMove(const engine::Vec3& localPos) {
    engine::tween::KillTarget(&gameObject());
    engine::tween::LocalMove(&gameObject(), localPos, 0.5f);
}

void Carpart::Recycle() {
    if (PoolManager* pool = PoolManager::Instance()) {
        pool->RecycleObj(&gameObject());
    } else if (engine::Runtime* rt = engine::Runtime::Current()) {
        rt->Destroy(&gameObject());
    }
}

void Carpart::Reflect(engine::TypeBuilder<Carpart>& type) {
    type.Field("carPartName", &Carpart::carPartName).Field("mTargetTrans", &Carpart::mTargetTrans);
}

}  // namespace game
