/*
 * Registers the start-up's component types with their reflection details, after the platform and
 * fx types. Each Register call returns a builder, on which base types, abstractness and named
 * fields are chained.
 */
#include "game/core/StartupTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/core/DeviceQualityUtils.h"
#include "game/core/GameApplication.h"
#include "game/core/LoadingBlankScene.h"
#include "game/core/LoadingProgressBar.h"
#include "game/core/LoadingScene.h"
#include "game/core/LoadingSceneFade.h"
#include "game/core/PoolManager.h"
#include "game/fx/FxTypes.h"
#include "game/platform/PlatformTypes.h"
#include "game/platform/QZApplicationImp.h"

namespace game {

void RegisterStartupTypes() {
    RegisterPlatformTypes();
    RegisterFxTypes();
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Register<GameApplication>("GameApplication").Base<QZApplicationImp>();
    r.Register<DeviceQualityUtils>("DeviceQualityUtils");
    r.Register<LoadingScene>("LoadingScene").Abstract();
    // Names LoadingScene, registered as abstract just above, as its base. The string "image" is
    // the name the member is known by in the registry, so renaming the C++ member alone leaves
    // that name unchanged.
    r.Register<LoadingSceneFade>("LoadingSceneFade")
        .Base<LoadingScene>()
        .Field("image", &LoadingSceneFade::image);
    r.Register<LoadingBlankScene>("LoadingBlankScene");
    r.Register<LoadingProgressBar>("LoadingProgressBar")
        .Field("mFill", &LoadingProgressBar::mFill)
        .Field("expectedSeconds", &LoadingProgressBar::expectedSeconds);
    r.Register<PoolManager>("PoolManager");
}

}  // namespace game
