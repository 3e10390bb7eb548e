#pragma once
// The buildings subsystem's registration list: its component and enum types.

namespace game {

/// Registers BuildingName, BuildingLockStatus, BuildingUpdateStatus, BuildingUpdateMaterial, the pads
/// (BuyTrigger, UpgradeTrigger, WatchVideoTrigger, VipShopTrigger) and SelfDestroyTimer with their fields.
/// The building enums are registered with the game data's types. Safe to call more than once.
void RegisterBuildingsTypes();

}  // namespace game
