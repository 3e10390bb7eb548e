/*
 * Keeps one record of services per run and hands out references into it. Each service accessor
 * goes through Ready, which installs the default set on first use, while Install and Reset replace
 * or empty the record. References and pointers obtained earlier end with the set they came from,
 * so callers should fetch them again after either call.
 */
#include "game/platform/PlatformServices.h"

#include <utility>

#include "engine/core/RunState.h"
#include "game/platform/AdService.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/PublisherSdk.h"
#include "game/platform/PurchaseService.h"
#include "game/platform/UBridge.h"
#include "game/platform/desktop/DesktopPlatform.h"
#include "game/platform/desktop/DesktopPlatformSettings.h"

namespace game {

namespace {

struct InstalledServices {
    PlatformServices::Services services;
    // Non-owning copies of the pointers in services.analytics, letting Analytics return a plain
    // array; they must change whenever the owners do.
    std::array<AnalyticsSink*, 3> analytics{};
    bool installed = false;
};

// The current run's services; with no runtime current, the process's.
InstalledServices& S() {
    if (InstalledServices* run = engine::RunState<InstalledServices>::Current()) return *run;
    static InstalledServices outsideAnyRun;
    return outsideAnyRun;
}

InstalledServices& Ready() {
    InstalledServices& s = S();
    // Install fills the same record that s refers to, so the reference can be returned afterwards.
    if (!s.installed) PlatformServices::Install({});
    return s;
}

}  // namespace

void PlatformServices::Install(Services services) {
    // This build's default implementations fill whatever the caller left out.
    if (!services.bridge || !services.ads || !services.purchases || !services.publisher ||
        !services.analytics[0] || !services.analytics[1] || !services.analytics[2]) {
        // Make builds a complete set even if one service is missing; the defaults not moved out
        // are destroyed at the end of this block.
        Services defaults = DesktopPlatform::Make(DesktopPlatformSettings::FromRunningApp());
        if (!services.bridge) services.bridge = std::move(defaults.bridge);
        if (!services.ads) services.ads = std::move(defaults.ads);
        if (!services.purchases) services.purchases = std::move(defaults.purchases);
        if (!services.publisher) services.publisher = std::move(defaults.publisher);
        for (size_t i = 0; i < services.analytics.size(); ++i) {
            if (!services.analytics[i]) services.analytics[i] = std::move(defaults.analytics[i]);
        }
    }
    InstalledServices& s = S();
    // The old set goes first, whole: its publisher still disconnects from its own advert service.
    s.services = Services();
    s.services = std::move(services);
    for (size_t i = 0; i < s.analytics.size(); ++i)
        s.analytics[i] = s.services.analytics[i].get();
    s.installed = true;
}

void PlatformServices::Reset() {
    InstalledServices& s = S();
    s.services = Services();
    // Cleared along with the owners, since these pointers would otherwise refer to destroyed
    // services.
    s.analytics = {};
    s.installed = false;
}

bool PlatformServices::Installed() {
    // Asks S rather than Ready, so the question itself does not install anything.
    return S().installed;
}

UBridge& PlatformServices::Bridge() {
    return *Ready().services.bridge;
}

PublisherSdk& PlatformServices::Publisher() {
    return *Ready().services.publisher;
}

AdService& PlatformServices::Ads() {
    return *Ready().services.ads;
}

PurchaseService& PlatformServices::Purchases() {
    return *Ready().services.purchases;
}

const std::array<AnalyticsSink*, 3>& PlatformServices::Analytics() {
    return Ready().analytics;
}

}  // namespace game
