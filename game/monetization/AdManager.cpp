#include "game/monetization/AdManager.h"

#include "game/platform/QZApplication.h"

namespace game {

void AdManager::Start() {}

void AdManager::ShowIncentivizedAd(const std::string& adKey, std::function<void(bool)> completed,
                                   const AnalyticsParameters&) {
    QZApplication* app = QZApplication::Current();
    if (app == nullptr || !app->IsIncentivizedAdAvailableForTag(adKey)) return;
    app->ShowIncentivizedAdForTag(adKey, [completed](bool finished) {
        if (finished && completed) completed(true);
    });
}

bool AdManager::IsRewardedVideoAvailable() const {
    QZApplication* app = QZApplication::Current();
    return app != nullptr && app->IsRewardedVideoAvailable;
}

int AdManager::GetCurrentRewardAdCount() {
    return 0;
}

}  // namespace game
