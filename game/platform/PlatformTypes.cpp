#include "game/platform/PlatformTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/platform/PublisherSdkManager.h"
#include "game/platform/QZApplication.h"
#include "game/platform/QZApplicationImp.h"
#include "game/platform/QZApplicationPublisherAndroidImp.h"
#include "game/platform/desktop/DesktopAdOverlay.h"
#include "game/platform/desktop/DesktopHost.h"
#include "game/platform/desktop/DesktopPurchaseDialog.h"

namespace game {

std::string AnalyticsValueText(const AnalyticsValue& value) {
    if (const int64_t* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    return std::get<std::string>(value);
}

AnalyticsParameters AnalyticsParametersAsText(const AnalyticsParameters& params) {
    AnalyticsParameters text;
    text.reserve(params.size());
    for (const auto& [key, value] : params)
        text.emplace_back(key, AnalyticsValueText(value));
    return text;
}

void RegisterPlatformTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Register<QZApplication>("QZApplication")
        .Abstract()
        .Field("HasGettedADRewards", &QZApplication::HasGettedADRewards)
        .Field("CanIapByRemote", &QZApplication::CanIapByRemote)
        .Field("CanAdsByRemote", &QZApplication::CanAdsByRemote)
        .Field("CanShowBannerRemote", &QZApplication::CanShowBannerRemote)
        .Field("LastIapProductIdentifier", &QZApplication::LastIapProductIdentifier)
        .Field("isInitFinish", &QZApplication::isInitFinish)
        .Field("IsRewardedVideoAvailable", &QZApplication::IsRewardedVideoAvailable)
        .Field("saveTimeScale", &QZApplication::saveTimeScale);
    r.Register<QZApplicationPublisherAndroidImp>("QZApplicationPublisherAndroidImp").Base<QZApplication>();
    r.Register<QZApplicationImp>("QZApplicationImp").Base<QZApplicationPublisherAndroidImp>();
    r.Register<PublisherSdkManager>("PublisherSdkManager");
    r.Register<DesktopHost>("DesktopHost");
    r.Register<DesktopAdOverlay>("DesktopAdOverlay")
        .Field("tag", &DesktopAdOverlay::tag)
        .Field("rewardedAdvert", &DesktopAdOverlay::rewardedAdvert)
        .Field("secondsLeft", &DesktopAdOverlay::secondsLeft)
        .Field("watched", &DesktopAdOverlay::watched);
    r.Register<DesktopPurchaseDialog>("DesktopPurchaseDialog")
        .Field("productId", &DesktopPurchaseDialog::productId)
        .Field("price", &DesktopPurchaseDialog::price)
        .Field("title", &DesktopPurchaseDialog::title);
}

}  // namespace game
