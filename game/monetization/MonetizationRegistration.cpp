/*
 * Puts three monetization component types into the engine's type registry, each under a string
 * equal to its C++ class name.
 */
#include "game/monetization/MonetizationRegistration.h"

#include "engine/core/Reflect.h"
#include "game/monetization/AdManager.h"
#include "game/monetization/IapManager.h"
#include "game/monetization/SmallShopPanel.h"

namespace game {

void RegisterMonetizationTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Add<AdManager>("AdManager");
    r.Add<IapManager>("IapManager");
    r.Add<SmallShopPanel>("SmallShopPanel");
}

}  // namespace game
