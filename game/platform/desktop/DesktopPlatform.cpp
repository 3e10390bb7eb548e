#include "game/platform/desktop/DesktopPlatform.h"

#include <memory>

#include "game/core/GameData.h"
#include "game/platform/desktop/DesktopAdService.h"
#include "game/platform/desktop/DesktopBridge.h"
#include "game/platform/desktop/DesktopPublisherSdk.h"
#include "game/platform/desktop/DesktopPurchaseStore.h"
#include "game/platform/desktop/JsonLinesAnalyticsSink.h"
#include "game/platform/desktop/LogAnalyticsSink.h"
#include "game/platform/desktop/MemoryAnalyticsSink.h"

namespace game {

// Besides building the services this sets the money box switch in GameData, so even a set that is
// never installed changes that state.
PlatformServices::Services DesktopPlatform::Make(const DesktopPlatformSettings& settings) {
    // The tester's switches of the desktop build belong to the run these services are made for.
    GameData::SetShowMoneyBoxTest(settings.moneyBox);
    // The set owns its services through unique pointers. They are constructed before any of them
    // is installed, so their constructors should not look each other up through PlatformServices.
    PlatformServices::Services s;
    s.bridge = std::make_unique<DesktopBridge>(settings);
    s.ads = std::make_unique<DesktopAdService>(settings);
    s.purchases = std::make_unique<DesktopPurchaseStore>(settings);
    s.publisher = std::make_unique<DesktopPublisherSdk>(settings);
    s.analytics[0] = std::make_unique<LogAnalyticsSink>();
    s.analytics[1] = std::make_unique<JsonLinesAnalyticsSink>(settings.dataDir);
    s.analytics[2] = std::make_unique<MemoryAnalyticsSink>();
    return s;
}

void DesktopPlatform::Install(const DesktopPlatformSettings& settings) {
    PlatformServices::Install(Make(settings));
}

DesktopBridge* DesktopPlatform::Bridge() {
    // The cast gives null when the installed bridge is of another type, so callers must check; the
    // lookups below work alike.
    return dynamic_cast<DesktopBridge*>(&PlatformServices::Bridge());
}

DesktopAdService* DesktopPlatform::Ads() {
    return dynamic_cast<DesktopAdService*>(&PlatformServices::Ads());
}

DesktopPurchaseStore* DesktopPlatform::Store() {
    return dynamic_cast<DesktopPurchaseStore*>(&PlatformServices::Purchases());
}

DesktopPublisherSdk* DesktopPlatform::Publisher() {
    return dynamic_cast<DesktopPublisherSdk*>(&PlatformServices::Publisher());
}

MemoryAnalyticsSink* DesktopPlatform::Memory() {
    // Searches by type instead of relying on slot 2, so the order of the sinks may change.
    for (AnalyticsSink* sink : PlatformServices::Analytics()) {
        if (auto* memory = dynamic_cast<MemoryAnalyticsSink*>(sink)) return memory;
    }
    return nullptr;
}

}  // namespace game
