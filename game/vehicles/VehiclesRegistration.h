#pragma once
// The vehicles subsystem's registration list: its component and enum types.

namespace game {

/// Registers JoystickControl, PlayerMotion, PlayerUserControl, PlayerAnimatorControl, PlayerSoundControl,
/// HandleInput, LockRotate, MoveAndRotate, CameraControl, TriggerCounter, CameraFocusButton and the player's
/// truck (TruckHead, TruckHeadGo, TruckTrailer, TruckControl, TruckShopControl) with their fields (and the
/// camera rig's and storage base's types they build on), and adds the console's `drive-to` to every console
/// made from then on. Safe to call more than once.
void RegisterVehiclesTypes();

}  // namespace game
