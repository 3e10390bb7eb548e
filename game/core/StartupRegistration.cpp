/*
 * Fills the type registry for the start-up by running the platform and fx registrations first,
 * then adding its own component types under string names. SingletonRunState::TypeName searches the
 * same registry, so the name given to PoolManager here also ends up in the name of the object that
 * Singleton creates for it.
 */
#include "game/core/StartupRegistration.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "game/core/DeviceQualityUtils.h"
#include "game/core/GameApplication.h"
#include "game/core/LoadingBlankScene.h"
#include "game/core/LoadingProgressBar.h"
#include "game/core/LoadingScene.h"
#include "game/core/LoadingSceneFade.h"
#include "game/core/PoolManager.h"
#include "game/fx/FxRegistration.h"
#include "game/fx/FxTypes.h"
#include "game/platform/PlatformRegistration.h"
#include "game/platform/PlatformTypes.h"
#include "game/platform/QZApplicationImp.h"

namespace game {

void RegisterStartupTypes() {
    RegisterPlatformTypes();
    RegisterFxTypes();
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Add<GameApplication>("GameApplication");
    r.Add<DeviceQualityUtils>("DeviceQualityUtils");
    r.Add<LoadingScene>("LoadingScene");
    r.Add<LoadingSceneFade>("LoadingSceneFade");
    r.Add<LoadingBlankScene>("LoadingBlankScene");
    r.Add<LoadingProgressBar>("LoadingProgressBar");
    r.Add<PoolManager>("PoolManager");
}

}  // namespace game
