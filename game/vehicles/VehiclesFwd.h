#pragma once
// Forward declarations of the truck, player and camera control classes, for headers that name them only as
// Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace game {

class CameraControl;
class CameraFocusButton;
class CrashGroundTrigger;
class CrashTruck;
class CrashTruckChoose;
class DriveToCommand;
class HandleInput;
class JoystickControl;
class LockRotate;
class MoveAndRotate;
class PlayerAnimatorControl;
class PlayerMotion;
class PlayerSoundControl;
class PlayerUserControl;
class PlayerVehicles;
class TriggerCounter;
class TruckControl;
class TruckDriving;
class TruckHead;
class TruckHeadGo;
class TruckShopControl;
class TruckTrailer;

}  // namespace game
