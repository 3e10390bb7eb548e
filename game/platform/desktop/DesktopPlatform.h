#pragma once
// The desktop build's platform: makes and installs the stand-ins (bridge, advert service, store, publisher
// SDK, and the log, JSON-lines and in-memory analytics services), and finds them again for the console and
// tests.

#include "game/platform/PlatformServices.h"
#include "game/platform/desktop/DesktopFwd.h"

namespace game {

class DesktopPlatform {
  public:
    /// One of each stand-in, configured by `settings`.
    static PlatformServices::Services Make(const DesktopPlatformSettings& settings);
    /// Makes and installs them (replacing whatever was installed).
    static void Install(const DesktopPlatformSettings& settings);

    /// The installed stand-ins; none when another implementation is installed in their place.
    static DesktopBridge* Bridge();
    static DesktopAdService* Ads();
    static DesktopPurchaseStore* Store();
    static DesktopPublisherSdk* Publisher();
    static MemoryAnalyticsSink* Memory();
};

}  // namespace game
