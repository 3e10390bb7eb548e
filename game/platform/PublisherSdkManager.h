#pragma once
// Starts the publisher SDK and turns its notifications into the application object's callbacks: ready sets
// isInitFinish (and reports "GameLaunchTime"), advert opened / closed / rewarded become didShow / didHide /
// didComplete, and rewarded-advert availability is copied to IsRewardedVideoAvailable.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/ReflectFwd.h"
#include "game/core/Singleton.h"

namespace game {

class PublisherSdkManager : public Singleton<PublisherSdkManager> {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<PublisherSdkManager>& type);
    /* LIFECYCLE */
    /// Registers with the publisher SDK and the ad-mediation service.
    void Awake() override;

    /// Initialises the publisher SDK.
    void InitSDK();
    /// Loads a bottom banner of adaptive size and shows it.
    void ShowBanner();
    void HideBanner();
    /// Asks the publisher SDK to show a rewarded advert for the placement `tag`.
    void ShowRewardVideo(const std::string& tag);
    /// Asks the publisher SDK to show an interstitial for the placement `tag`.
    void ShowInterstitialAd(const std::string& tag);

  private:
    void OnPublisherReadyEvent();
    void OnRewardedAvailability(bool available);

    engine::ConnectionSet connections_;
};

}  // namespace game
