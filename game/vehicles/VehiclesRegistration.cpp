/*
 * Registers the truck, player and camera control components by name and hooks up the subsystem's
 * console commands. Types that others build on are registered first: the camera rig at the start,
 * the storages before the trailer. The type list runs again on each call, while a static flag
 * limits the command providers to the first one.
 */
#include "game/vehicles/VehiclesRegistration.h"

#include "engine/automation/Console.h"
#include "engine/camera/CameraRegistration.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/Reflect.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarPath.h"
#include "game/junkyard/JunkyardRegistration.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/CameraFocusButton.h"
#include "game/vehicles/CrashGroundTrigger.h"
#include "game/vehicles/CrashTruck.h"
#include "game/vehicles/CrashTruckChoose.h"
#include "game/vehicles/CrashTruckCommands.h"
#include "game/vehicles/DriveToCommand.h"
#include "game/vehicles/HandleInput.h"
#include "game/vehicles/JoystickControl.h"
#include "game/vehicles/LockRotate.h"
#include "game/vehicles/MoveAndRotate.h"
#include "game/vehicles/PlayerAnimatorControl.h"
#include "game/vehicles/PlayerMotion.h"
#include "game/vehicles/PlayerSoundControl.h"
#include "game/vehicles/PlayerUserControl.h"
#include "game/vehicles/TrailerCommands.h"
#include "game/vehicles/TriggerCounter.h"
#include "game/vehicles/TruckControl.h"
#include "game/vehicles/TruckHead.h"
#include "game/vehicles/TruckHeadGo.h"
#include "game/vehicles/TruckShopControl.h"
#include "game/vehicles/TruckTrailer.h"

namespace game {

void RegisterVehiclesTypes() {
    // The truck and camera prefabs also hold the camera rig and storages.
    engine::RegisterCameraTypes();
    // The strings are the names the types are registered under, so renaming one affects whatever
    // refers to the type by that name. Field lists are not given here; a class such as
    // TruckTrailer describes its own in Reflect.
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Add<JoystickControl>("JoystickControl");
    r.Add<PlayerMotion>("PlayerMotion");
    r.Add<PlayerUserControl>("PlayerUserControl");
    r.Add<PlayerAnimatorControl>("PlayerAnimatorControl");
    r.Add<PlayerSoundControl>("PlayerSoundControl");
    r.Add<HandleInput>("HandleInput");
    r.Add<LockRotate>("LockRotate");
    r.Add<MoveAndRotate>("MoveAndRotate");
    r.Add<CameraControl>("CameraControl");
    r.Add<TriggerCounter>("TriggerCounter");
    r.Add<CameraFocusButton>("CameraFocusButton");
    r.Add<TruckHeadGo>("TruckHeadGo");
    r.Add<TruckHead>("TruckHead");

    // The trailer is a storage: the base's counts come first.
    RegisterJunkyardTypes();
    // TruckTrailer names StorageBase as its base in Reflect, so this line has to stay below the
    // storage registration.
    r.Add<TruckTrailer>("TruckTrailer");
    r.Add<CrashTruck>("CrashTruck");
    r.Add<CrashTruckChoose>("CrashTruckChoose");
    r.Add<CrashGroundTrigger>("CrashGroundTrigger");
    r.Add<TruckControl>("TruckControl");
    r.Add<TruckShopControl>("TruckShopControl");

    static bool commandsAdded = false;

    // The flag lives as long as the program. Without it, a second call would add the same
    // providers again.
    if (!commandsAdded) {
        commandsAdded = true;
        engine::Console::AddCommandProvider(&DriveToCommand::Register);
        engine::Console::AddCommandProvider(&TrailerCommands::Register);
        engine::Console::AddCommandProvider(&CrashTruckCommands::Register);
    }
}

}  // namespace game
