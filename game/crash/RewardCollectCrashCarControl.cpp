/*
 * Ties the offer's visibility to the crash ground's building state. ShowByBuildingState runs from
 * Start and again on each building status change subscribed to in Awake, hiding mRewardGo while
 * the ground is not built.
 */
#include "game/crash/RewardCollectCrashCarControl.h"

#include "engine/core/Reflect.h"
#include "game/core/GameData.h"
#include "game/core/TansyUtils.h"
#include "game/crash/CrashCarCargo.h"
#include "game/junkyard/RewardAutoCollectCar.h"

namespace game {

void RewardCollectCrashCarControl::Awake() {
    RewardCreateCarControl::Awake();
    GameData::OnBuildingStatusChange.Connect(this, [this] { ShowByBuildingState(); });
}

void RewardCollectCrashCarControl::Start() {
    ShowByBuildingState();
}

void RewardCollectCrashCarControl::ShowByBuildingState() {
    if (!CrashCarCargo::CrashGroundBuilt()) {
        TansyUtils::SetActive(mRewardGo.Get(), false);
        return;
    }
    // Opened: offered unless the truck is already in service (ShowReward keeps it hidden with the pack).
    const RewardAutoCollectCar* truck = mRewardAutoCollectCar.Get();
    // A missing truck counts as not in service, so the offer is still made. For a truck that is
    // out or granted, the call is only skipped; nothing is hidden here.
    if (truck == nullptr || (truck->IsParked() && !truck->IsRewardCollectCar)) ShowReward();
}

void RewardCollectCrashCarControl::Reflect(engine::TypeBuilder<RewardCollectCrashCarControl>& type) {
    type.Base<RewardCreateCarControl>();
}

}  // namespace game
