/*
 * Adds the currency components to the engine's type registry, after running the registration lists
 * of the two subsystems their data depends on.
 */
#include "game/currency/CurrencyRegistration.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenFacade.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PoolManager.h"
#include "game/currency/CollectDiamond.h"
#include "game/currency/CollectMoney.h"
#include "game/currency/GoldUI.h"
#include "game/currency/Money.h"
#include "game/currency/SuccessGold.h"
#include "game/currency/TestMoneySpawn.h"
#include "game/currency/UsedDiamond.h"
#include "game/currency/UsedMoney.h"
#include "game/fx/FxRegistration.h"
#include "game/junkyard/JunkyardRegistration.h"

namespace game {

void RegisterCurrencyTypes() {
    // Money prefabs and the starting pile hold floating texts and storages.
    RegisterFxTypes();
    // Both lists run before the first currency type is added, so the types that currency data
    // refers to are already known by then.
    RegisterJunkyardTypes();
    engine::TypeRegistry& r = engine::TypeRegistry::Get();

    // Each entry is spelled exactly like its class. CollectMoneySpawn and DiamondSpawn have only
    // static functions and are not components, so they have no entry.
    r.Add<Money>("Money");
    r.Add<CollectMoney>("CollectMoney");
    r.Add<CollectDiamond>("CollectDiamond");
    r.Add<UsedMoney>("UsedMoney");
    r.Add<UsedDiamond>("UsedDiamond");
    r.Add<TestMoneySpawn>("TestMoneySpawn");
    r.Add<GoldUI>("GoldUI");
    r.Add<SuccessGold>("SuccessGold");
}

}  // namespace game
