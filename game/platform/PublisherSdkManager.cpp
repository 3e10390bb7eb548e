#include "game/platform/PublisherSdkManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/platform/AdService.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/PublisherSdk.h"
#include "game/platform/QZApplication.h"

namespace game {

void PublisherSdkManager::Awake() {
    PublisherSdk& sdk = PlatformServices::Publisher();
    connections_ += sdk.ready.Connect([this] { OnPublisherReadyEvent(); });
    connections_ += sdk.advertOpened.Connect(
        [](const std::string&) { QZApplication::SendToApplication("callback_didShowAdWithTag", ""); });
    connections_ += sdk.advertClosed.Connect(
        [](const std::string&) { QZApplication::SendToApplication("callback_didHideAdWithTag", ""); });
    connections_ += sdk.advertRewarded.Connect(
        [](const std::string&) { QZApplication::SendToApplication("callback_didCompleteAdWithTag", ""); });
    // An advert that could not show is a failed reward and a close, so that a waiting caller hears of it.
    connections_ += sdk.advertFailedToShow.Connect([](const std::string&) {
        QZApplication::SendToApplication("callback_didFailToCompleteAdWithTag", "");
        QZApplication::SendToApplication("callback_didHideAdWithTag", "");
    });
    connections_ += sdk.rewardedAvailabilityChanged.Connect([this](bool a) { OnRewardedAvailability(a); });
    connections_ += PlatformServices::Ads().rewardedAvailabilityChanged.Connect(
        [this](bool a) { OnRewardedAvailability(a); });
}

void PublisherSdkManager::InitSDK() {
    PlatformServices::Publisher().Init();
}

void PublisherSdkManager::ShowBanner() {
    PlatformServices::Ads().LoadBanner();
}

void PublisherSdkManager::HideBanner() {
    PlatformServices::Ads().HideBanner();
}

void PublisherSdkManager::ShowRewardVideo(const std::string& tag) {
    PlatformServices::Publisher().ShowRewardVideo(tag);
}

void PublisherSdkManager::ShowInterstitialAd(const std::string& tag) {
    PlatformServices::Publisher().ShowInterstitial(tag);
}

void PublisherSdkManager::OnPublisherReadyEvent() {
    QZApplication* app = QZApplication::Current();
    if (app == nullptr) {
        engine::Log::Warning("The publisher SDK is ready but there is no application object");
        return;
    }
    app->isInitFinish = true;
    engine::Runtime* rt = engine::Runtime::Current();
    const int64_t seconds = rt ? static_cast<int64_t>(rt->clock().RealtimeSinceStartup()) : 0;
    app->ReportAnalyticsCustom("GameLaunchTime", "time", seconds);
    PublisherSdk& sdk = PlatformServices::Publisher();
    if (sdk.IsTimeBasedGame()) sdk.TimeBasedGameStarted();
}

void PublisherSdkManager::OnRewardedAvailability(bool available) {
    engine::Log::Info(available ? "RewardedVideoAdAvailableEvent" : "RewardedVideoAdUnavailableEvent");
    if (QZApplication* app = QZApplication::Current()) app->IsRewardedVideoAvailable = available;
}

void PublisherSdkManager::Reflect(engine::TypeBuilder<PublisherSdkManager>&) {}

}  // namespace game
