/*
 * Adds the platform's component classes, desktop ones included, to the engine's shared type
 * registry in one call.
 */
#include "game/platform/PlatformRegistration.h"

#include "engine/core/Reflect.h"
#include "game/platform/PublisherSdkManager.h"
#include "game/platform/QZApplication.h"
#include "game/platform/QZApplicationImp.h"
#include "game/platform/QZApplicationPublisherAndroidImp.h"
#include "game/platform/desktop/DesktopAdOverlay.h"
#include "game/platform/desktop/DesktopHost.h"
#include "game/platform/desktop/DesktopPurchaseDialog.h"

namespace game {

void RegisterPlatformTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    // Each name is a separate string that repeats the class name, so renaming a class leaves its
    // registered name unchanged until the string is edited too.
    r.Add<QZApplication>("QZApplication");
    r.Add<QZApplicationPublisherAndroidImp>("QZApplicationPublisherAndroidImp");
    r.Add<QZApplicationImp>("QZApplicationImp");
    r.Add<PublisherSdkManager>("PublisherSdkManager");
    r.Add<DesktopHost>("DesktopHost");
    r.Add<DesktopAdOverlay>("DesktopAdOverlay");
    r.Add<DesktopPurchaseDialog>("DesktopPurchaseDialog");
}

}  // namespace game
