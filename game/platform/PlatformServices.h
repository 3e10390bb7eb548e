#pragma once
// Where the game finds the platform's services: the Android bridge, the publisher SDK with its purchase
// service, the ad-mediation service and the three analytics services. A build installs its implementations
// at start-up; when nothing is installed, first use installs the desktop stand-ins (DesktopPlatform)
// configured from the running app's options. The installed services belong to the current run, like a
// process's own SDK instances on a phone: a new runtime starts with none and its services go with it. With no
// runtime current, as in tools, the process has one set. Main thread only.

#include <array>
#include <memory>

#include "game/platform/AdService.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/PublisherSdk.h"
#include "game/platform/PurchaseService.h"
#include "game/platform/UBridge.h"

namespace game {

class PlatformServices {
  public:
    /// One implementation of each service; the analytics services in fan-out order.
    struct Services {
        std::unique_ptr<UBridge> bridge;
        std::unique_ptr<AdService> ads;
        std::unique_ptr<PurchaseService> purchases;
        std::unique_ptr<PublisherSdk> publisher;
        std::array<std::unique_ptr<AnalyticsSink>, 3> analytics;
    };

    /// Replaces every service (owned from now on); a missing one is taken from the desktop stand-ins.
    static void Install(Services services);
    /// Drops every service; the next use installs the default ones again.
    static void Reset();
    /// True when services are installed.
    static bool Installed();

    static UBridge& Bridge();
    static PublisherSdk& Publisher();
    static AdService& Ads();
    static PurchaseService& Purchases();
    /// The analytics services in fan-out order (never null).
    static const std::array<AnalyticsSink*, 3>& Analytics();
};

}  // namespace game
