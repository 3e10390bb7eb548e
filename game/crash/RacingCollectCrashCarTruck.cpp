/*
 * Runs single wreck trips for the race zone. Start or a CheckMoveOut call sets one off, arrival
 * empties the truck's list and turns it straight back, and the return hides it. The inherited
 * built_ and IsMovingOut flags decide whether a call starts a trip.
 */
#include "game/crash/RacingCollectCrashCarTruck.h"

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/cars/CarPath.h"
#include "game/core/TansyUtils.h"
#include "game/crash/CrashedCar.h"

namespace game {

void RacingCollectCrashCarTruck::Start() {
    CheckMoveOut();
}

bool RacingCollectCrashCarTruck::CheckMoveOut() {
    if (!built_ || IsMovingOut) return false;
    MoveOut(nullptr);
    return true;
}

void RacingCollectCrashCarTruck::UnloadCrashCar() {
    for (const engine::Ref<CrashedCar>& r : mCrashCarList) {
        // The callback takes the handle, not a pointer, because the wreck may be gone before the
        // delay ends; it looks the object up again and does nothing on null.
        const engine::Ref<engine::GameObject> wreck =
            r.Get() ? r->gameObject().Self() : engine::Ref<engine::GameObject>();
        TansyUtils::DelayAction(
            [wreck] {
                engine::Runtime* rt = engine::Runtime::Current();
                if (engine::GameObject* go = wreck.Get(); go != nullptr && rt != nullptr) rt->Destroy(go);
            },
            VanishDelay, this);
    }
    mCrashCarList.clear();
}

void RacingCollectCrashCarTruck::OnArrived() {
    UnloadCrashCar();
    MoveBackToCollect(nullptr);
}

void RacingCollectCrashCarTruck::OnReturned() {
    ShowRoot(false);
}

void RacingCollectCrashCarTruck::Reflect(engine::TypeBuilder<RacingCollectCrashCarTruck>& type) {
    type.Base<CollectCrashCarTruck>();
}

}  // namespace game
