/*
 * Ties a fill pad to a rewarded advert: Awake finds the owner, CanFill asks the AdManager afresh
 * on each call, and Complete hands over to the owner. The marker and the entry message both go by
 * CanFill.
 */
#include "game/buildings/WatchVideoTrigger.h"

#include "engine/core/Reflect.h"
#include "game/buildings/IWatchAdToUnlock.h"
#include "game/buildings/SpendEffects.h"
#include "game/core/TansyUtils.h"
#include "game/monetization/AdManager.h"

namespace game {

void WatchVideoTrigger::Awake() {
    FillPad::Awake();
    // Starts at the pad's own object and climbs, so the nearest match wins: setting owner_ ends
    // the outer loop. The reference holds the component, and Owner casts it back to the interface.
    for (engine::GameObject* go = &gameObject(); go != nullptr && !owner_; go = go->Parent()) {
        for (const auto& c : go->Components()) {
            if (dynamic_cast<IWatchAdToUnlock*>(c.get()) != nullptr) {
                owner_ = c.get();
                break;
            }
        }
    }
}

IWatchAdToUnlock* WatchVideoTrigger::Owner() const {
    return dynamic_cast<IWatchAdToUnlock*>(owner_.Get());
}

bool WatchVideoTrigger::CanFill() const {
    const AdManager* ads = AdManager::Instance();
    return ads != nullptr && ads->IsRewardedVideoAvailable();
}

void WatchVideoTrigger::OnTruckEnter() {
    if (CanFill()) {
        isTriggered = true;
        return;
    }
    if (!TansyUtils::CanClick(NoVideoTipKey, NoVideoTipSeconds)) return;
    // Without a marker object the message rises from the pad itself.
    const engine::GameObject* from = mNoVideoGo.Get();
    SpendEffects::Text(NoVideoTip, (from ? from->transform() : transform()).Position(), NoVideoTipChannel);
}

void WatchVideoTrigger::Complete() {
    if (IWatchAdToUnlock* owner = Owner()) owner->WatchAdToUnlock();
}

void WatchVideoTrigger::AfterRedraw() {
    TansyUtils::SetActive(mNoVideoGo.Get(), !CanFill());
}

void WatchVideoTrigger::Reflect(engine::TypeBuilder<WatchVideoTrigger>& type) {
    type.Base<FillPad>().Field("mNoVideoGo", &WatchVideoTrigger::mNoVideoGo);
}

}  // namespace game
