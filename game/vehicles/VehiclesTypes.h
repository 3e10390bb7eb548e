#pragma once
// Registration of the player, vehicle and camera components with the type registry.

namespace game {

/// Registers JoystickControl, PlayerMotion, PlayerUserControl, PlayerAnimatorControl, PlayerSoundControl,
/// HandleInput, LockRotate, MoveAndRotate, CameraControl, TriggerCounter and CameraFocusButton with their
/// fields (and the camera rig's types they build on). Safe to call more than once.
void RegisterVehiclesTypes();

}  // namespace game
