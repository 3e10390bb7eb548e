/*
 * Enters the sales component types in the engine's type registry under their scene names and hands
 * the console the function that registers `vip-customers`.
 */
#include "game/sales/SalesRegistration.h"

#include "engine/automation/Console.h"
#include "engine/core/Reflect.h"
#include "game/sales/CarSellBuild.h"
#include "game/sales/CreateCarCustomerControl.h"
#include "game/sales/CreateCarSellBuild.h"
#include "game/sales/Customer.h"
#include "game/sales/CustomerControl.h"
#include "game/sales/CustomerControlBase.h"
#include "game/sales/VipCustomersCommand.h"

namespace game {

void RegisterSalesTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Add<Customer>("Customer");
    r.Add<CustomerControlBase>("CustomerControlBase");
    r.Add<CustomerControl>("CustomerControl");
    r.Add<CarSellBuild>("CarSellBuild");
    r.Add<CreateCarSellBuild>("CreateCarSellBuild");
    r.Add<CreateCarCustomerControl>("CreateCarCustomerControl");

    // A repeated call runs the type registrations again, but this flag outlives the call, so the
    // command provider is added once only.
    static bool commandsAdded = false;
    if (!commandsAdded) {
        commandsAdded = true;
        engine::Console::AddCommandProvider(&VipCustomersCommand::Register);
    }
}

}  // namespace game
