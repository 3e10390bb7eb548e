/*
 * Makes the building components known to the engine by name and hooks in the console command from
 * UnlockCommand. The render and vehicle types are registered first. Only names are given here:
 * BuildingName, BuildingUpdateStatus and BuildingUpdateMaterial list their fields in their own
 * static Reflect, so a new field is added there and a new component here.
 */
#include "game/buildings/BuildingsRegistration.h"

#include "engine/automation/Console.h"
#include "engine/core/Reflect.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderTypes.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingName.h"
#include "game/buildings/BuildingUpdateMaterial.h"
#include "game/buildings/BuildingUpdateStatus.h"
#include "game/buildings/BuyTrigger.h"
#include "game/buildings/FillPad.h"
#include "game/buildings/MoneyBoxReward.h"
#include "game/buildings/PaymentPad.h"
#include "game/buildings/SelfDestroyTimer.h"
#include "game/buildings/UnlockCommand.h"
#include "game/buildings/UpgradeTrigger.h"
#include "game/buildings/VipShopTrigger.h"
#include "game/buildings/WatchVideoTrigger.h"
#include "game/vehicles/VehiclesRegistration.h"

namespace game {

void RegisterBuildingsTypes() {
    // Building prefabs also hold text meshes, sprites, renderers and the joystick.
    engine::RegisterRenderTypes();
    RegisterVehiclesTypes();
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Add<BuildingName>("BuildingName");
    r.Add<BuildingLockStatus>("BuildingLockStatus");
    r.Add<BuildingUpdateStatus>("BuildingUpdateStatus");
    r.Add<BuildingUpdateMaterial>("BuildingUpdateMaterial");
    r.Add<PaymentPad>("PaymentPad");
    r.Add<BuyTrigger>("BuyTrigger");
    r.Add<UpgradeTrigger>("UpgradeTrigger");
    r.Add<FillPad>("FillPad");
    r.Add<WatchVideoTrigger>("WatchVideoTrigger");
    r.Add<MoneyBoxReward>("MoneyBoxReward");
    r.Add<VipShopTrigger>("VipShopTrigger");
    r.Add<SelfDestroyTimer>("SelfDestroyTimer");

    // Calling again repeats the type list, but the static flag keeps the command provider from
    // being added a second time.
    static bool commandsAdded = false;
    if (!commandsAdded) {
        commandsAdded = true;
        engine::Console::AddCommandProvider(&UnlockCommand::Register);
    }
}

}  // namespace game
