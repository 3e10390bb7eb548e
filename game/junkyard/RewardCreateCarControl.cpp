/*
 * Controls an offer that trades a watched advert for a call on a linked truck. The advert's
 * completion starts the truck and then switches the offer object off, and ShowReward switches it
 * on again. Forklift ownership is read afresh from IapManager at each check, so no copy of it is
 * kept here.
 */
#include "game/junkyard/RewardCreateCarControl.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/core/TansyUtils.h"
#include "game/junkyard/RewardAutoCollectCar.h"
#include "game/monetization/AdManager.h"
#include "game/monetization/IapManager.h"

namespace game {

namespace {

bool OfferForkLiftOwned() {
    const IapManager* iap = IapManager::Instance();
    return iap != nullptr && iap->IsBuyForkLift();
}

}  // namespace

void RewardCreateCarControl::Awake() {
    if (IapManager* iap = IapManager::Instance())
        iapConnection_ = iap->OnIapStatusChanged.Connect([this] { HideIfForkLift(); });
}

void RewardCreateCarControl::OnEnable() {
    // Awake only hears status changes raised after it connects; this check covers a pack that was
    // already owned by then.
    HideIfForkLift();
}

void RewardCreateCarControl::HideIfForkLift() {
    if (OfferForkLiftOwned()) TansyUtils::SetActive(mRewardGo.Get(), false);
}

void RewardCreateCarControl::WatchAdToUnlock() {
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) {
        engine::Log::Warning("RewardCreateCarControl: no advert manager; the offer stays");
        return;
    }
    // Passing this as the owner makes AdManager drop the callback once this component is
    // destroyed, so the captured pointer is not used after that.
    ads->ShowIncentivizedAd(AdPlacement, this, [this](bool watched) {
        if (!watched) return;
        if (RewardAutoCollectCar* truck = mRewardAutoCollectCar.Get()) {
            truck->EnableRewardCollectCar();
        } else {
            engine::Log::Error("RewardCreateCarControl: no truck to start");
        }
        TansyUtils::SetActive(mRewardGo.Get(), false);
    });
}

void RewardCreateCarControl::ShowReward() {
    if (OfferForkLiftOwned()) return;
    TansyUtils::SetActive(mRewardGo.Get(), true);
}

void RewardCreateCarControl::Reflect(engine::TypeBuilder<RewardCreateCarControl>& type) {
    type.Field("mRewardAutoCollectCar", &RewardCreateCarControl::mRewardAutoCollectCar)
        .Field("mRewardGo", &RewardCreateCarControl::mRewardGo);
}

}  // namespace game
