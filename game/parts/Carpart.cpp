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
    auto jump = [self, localPos] {
        Carpart* part = self.Get();
        if (part == nullptr) return;
        auto land = [self] {
            if (Carpart* p = self.Get()) p->EndFlight();
        };
        engine::tween::LocalRotate(&part->gameObject(), engine::Vec3(0), 0.5f);
        engine::tween::LocalJump(&part->gameObject(), localPos, 1.0f, 1, 0.5f).OnComplete(land).OnKill(land);
    };
    if (!std::exchange(burstFirst_, false)) {
        jump();
        return;
    }
    // The burst's own end is no landing: OnKill follows OnComplete, when the jump is already under way.
    bursting_ = true;
    Burst()
        .OnComplete([self, jump] {
            if (Carpart* part = self.Get()) part->bursting_ = false;
            jump();
        })
        .OnKill([self] {
            Carpart* part = self.Get();
            if (part == nullptr || !part->bursting_) return;
            part->bursting_ = false;
            part->EndFlight();
        });
}

engine::Tween Carpart::Burst() {
    engine::GameObject* go = &gameObject();
    engine::tween::Rotate(go, engine::Random::InsideUnitSphere() * 1000.0f, 1.0f, engine::RotateMode::Add)
        .SetEase(engine::Ease::OutSine);
    return engine::tween::Move(go, transform().Position() + engine::Vec3(0, 5, 0), 1.0f)
        .SetEase(engine::Ease::OutSine);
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
    // With room, the part is the storage's from the moment it breaks out (counted, and in its record), the
    // burst being the first leg of its flight: the wreck has left the pile's record in this frame, and a game
    // that ended during the burst would otherwise have lost both.
    if (carpartStorage != nullptr && carpartStorage->CanStoreItem(1)) {
        burstFirst_ = true;
        if (carpartStorage->TryStoreItem(this, 0)) return;
        burstFirst_ = false;
    }
    const engine::Ref<Carpart> self(this);
    const engine::Ref<CarpartStorage> storage(carpartStorage);
    Burst().OnComplete([self, storage] {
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
