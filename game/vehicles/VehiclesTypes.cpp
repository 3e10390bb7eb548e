/*
 * Describes the truck, player and camera control components to the type registry, giving each a
 * name and, where it has any, a list of named fields. Every entry pairs a string with a member
 * pointer, so the registry can reach the member of an object by name. The order matters where one
 * type builds on another: camera types come before the rest, and the storage base before the
 * trailer. Console commands are added at the end, once per program run.
 */
#include "game/vehicles/VehiclesTypes.h"

#include "engine/automation/Console.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/TypeRegistry.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarPath.h"
#include "game/junkyard/StorageBase.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/CameraFocusButton.h"
#include "game/vehicles/DriveToCommand.h"
#include "game/vehicles/HandleInput.h"
#include "game/vehicles/JoystickControl.h"
#include "game/vehicles/LockRotate.h"
#include "game/vehicles/MoveAndRotate.h"
#include "game/vehicles/PlayerAnimatorControl.h"
#include "game/vehicles/PlayerMotion.h"
#include "game/vehicles/PlayerSoundControl.h"
#include "game/vehicles/PlayerUserControl.h"
#include "game/vehicles/TriggerCounter.h"
#include "game/vehicles/TruckControl.h"
#include "game/vehicles/TruckHead.h"
#include "game/vehicles/TruckHeadGo.h"
#include "game/vehicles/TruckShopControl.h"
#include "game/vehicles/TruckTrailer.h"

namespace game {

// To expose a new component, register it here under a name of its own and chain one Field call per
// member. A type used as a base or held in a field should be registered further up.
void RegisterVehiclesTypes() {
    // The camera control's fields hold virtual cameras: their type must be known first.
    engine::RegisterCameraTypes();
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    // The compiler checks the member pointers but not the strings. Renaming a member forces a
    // change on the right side only; the string should stay as it is while stored data or console
    // input still uses it.
    r.Register<JoystickControl>("JoystickControl")
        .Field("theCanvas", &JoystickControl::theCanvas)
        .Field("rectTrans", &JoystickControl::rectTrans)
        .Field("joystickBgRectTrans", &JoystickControl::joystickBgRectTrans)
        .Field("joystickRectTrans", &JoystickControl::joystickRectTrans)
        .Field("joystickBgImage", &JoystickControl::joystickBgImage)
        .Field("joystickImage", &JoystickControl::joystickImage)
        .Field("initPos", &JoystickControl::initPos)
        .Field("startPos", &JoystickControl::startPos)
        .Field("MovementRange", &JoystickControl::MovementRange)
        .Field("IsStickBgMove", &JoystickControl::IsStickBgMove)
        .Field("CanTouch", &JoystickControl::CanTouch)
        .Field("IsTouching", &JoystickControl::IsTouching)
        .Field("IsCancel", &JoystickControl::IsCancel)
        .Field("mDirection", &JoystickControl::mDirection)
        .Field("mValue", &JoystickControl::mValue);
    // Settings, component references and values that change during play are listed alike, so
    // run-time state such as m_IsGrounded can be reached by name just like BaseMoveSpeed.
    r.Register<PlayerMotion>("PlayerMotion")
        .Field("m_MovingTurnSpeed", &PlayerMotion::m_MovingTurnSpeed)
        .Field("m_StationaryTurnSpeed", &PlayerMotion::m_StationaryTurnSpeed)
        .Field("m_AnimSpeedMultiplier", &PlayerMotion::m_AnimSpeedMultiplier)
        .Field("m_GroundCheckDistance", &PlayerMotion::m_GroundCheckDistance)
        .Field("BaseMoveSpeed", &PlayerMotion::BaseMoveSpeed)
        .Field("maxTurnSpeed", &PlayerMotion::maxTurnSpeed)
        .Field("m_Rigidbody", &PlayerMotion::m_Rigidbody)
        .Field("m_Capsule", &PlayerMotion::m_Capsule)
        .Field("m_Animator", &PlayerMotion::m_Animator)
        .Field("m_IsGrounded", &PlayerMotion::m_IsGrounded)
        .Field("m_GroundNormal", &PlayerMotion::m_GroundNormal)
        .Field("m_TurnAmount", &PlayerMotion::m_TurnAmount)
        .Field("m_ForwardAmount", &PlayerMotion::m_ForwardAmount)
        .Field("joystickControl", &PlayerMotion::joystickControl);
    r.Register<PlayerUserControl>("PlayerUserControl")
        .Field("joystickControl", &PlayerUserControl::joystickControl)
        .Field("playerMotion", &PlayerUserControl::playerMotion)
        .Field("isTouching", &PlayerUserControl::isTouching);
    r.Register<PlayerAnimatorControl>("PlayerAnimatorControl")
        .Field("animator", &PlayerAnimatorControl::animator)
        .Field("playerMotion", &PlayerAnimatorControl::playerMotion);
    // Registered without fields: the type is known by name, but no member of it can be reached
    // through the registry.
    r.Register<PlayerSoundControl>("PlayerSoundControl");
    r.Register<HandleInput>("HandleInput")
        .Field("IsCanTouch", &HandleInput::IsCanTouch)
        .Field("IsTouching", &HandleInput::IsTouching)
        .Field("MoveOffset", &HandleInput::MoveOffset);
    r.Register<LockRotate>("LockRotate");
    r.Register<MoveAndRotate>("MoveAndRotate")
        .Field("move", &MoveAndRotate::move)
        .Field("rotate", &MoveAndRotate::rotate)
        .Field("space", &MoveAndRotate::space)
        .Field("isMove", &MoveAndRotate::isMove)
        .Field("isRotate", &MoveAndRotate::isRotate);
    // The spelling mFoucsCameraGo is the member's own and is repeated in the string. Correcting
    // one string alone would cut off data stored under the present name.
    r.Register<CameraControl>("CameraControl")
        .Field("mPlayerCameraGo", &CameraControl::mPlayerCameraGo)
        .Field("mBuildCameraGo", &CameraControl::mBuildCameraGo)
        .Field("mBuild2CameraGo", &CameraControl::mBuild2CameraGo)
        .Field("mRunCameraGo", &CameraControl::mRunCameraGo)
        .Field("mRacingCameraGo", &CameraControl::mRacingCameraGo)
        .Field("mFoucsCameraGo", &CameraControl::mFoucsCameraGo)
        .Field("mVolume", &CameraControl::mVolume)
        .Field("mainCamera", &CameraControl::mainCamera)
        .Field("isInit", &CameraControl::isInit)
        .Field("isBuildCamera", &CameraControl::isBuildCamera)
        .Field("index", &CameraControl::index);
    // Both counters are exposed next to the filter, so they can be looked up by name without a
    // pointer to the class.
    r.Register<TriggerCounter>("TriggerCounter")
        .Field("tagFilter", &TriggerCounter::tagFilter)
        .Field("enters", &TriggerCounter::enters)
        .Field("exits", &TriggerCounter::exits);
    r.Register<CameraFocusButton>("CameraFocusButton")
        .Field("button", &CameraFocusButton::button)
        .Field("target", &CameraFocusButton::target)
        .Field("seconds", &CameraFocusButton::seconds)
        .Field("clicks", &CameraFocusButton::clicks);
    r.Register<TruckHeadGo>("TruckHeadGo");
    // leftFontWheelTrans and rightFronWheelTrans follow the spelling of the members. Treat these
    // strings as fixed keys, since a tidier spelling would no longer match existing data.
    r.Register<TruckHead>("TruckHead")
        .Field("rb", &TruckHead::rb)
        .Field("speed", &TruckHead::speed)
        .Field("steeringSpeed", &TruckHead::steeringSpeed)
        .Field("joystickControl", &TruckHead::joystickControl)
        .Field("leftFontWheelTrans", &TruckHead::leftFontWheelTrans)
        .Field("rightFronWheelTrans", &TruckHead::rightFronWheelTrans)
        .Field("truckTrailer", &TruckHead::truckTrailer)
        .Field("forward", &TruckHead::forward)
        .Field("m_TurnAmount", &TruckHead::m_TurnAmount)
        .Field("offsetAngle", &TruckHead::offsetAngle)
        .Field("MAX_ANGLE", &TruckHead::MAX_ANGLE)
        .Field("isControl", &TruckHead::isControl);
    // The trailer is a storage: the base's counts come first.
    RegisterStorageBaseType();
    // Base links the trailer to the fields registered for StorageBase, so the seat capacity and
    // counts need no repeating here. Only the trailer's own fields follow. The seat map carItemDic
    // is absent, so the cars aboard cannot be set through the registry.
    r.Register<TruckTrailer>("TruckTrailer")
        .Base<StorageBase>()
        .Field("mTruckHead", &TruckTrailer::mTruckHead)
        .Field("mGetOnTruckPath", &TruckTrailer::mGetOnTruckPath)
        .Field("mGetOffTruckPath", &TruckTrailer::mGetOffTruckPath)
        .Field("mStopPointList", &TruckTrailer::mStopPointList)
        .Field("mHingeJoint", &TruckTrailer::mHingeJoint)
        .Field("rb", &TruckTrailer::rb)
        .Field("tempAngle", &TruckTrailer::tempAngle)
        .Field("joystickControl", &TruckTrailer::joystickControl)
        .Field("forceRatio", &TruckTrailer::forceRatio);
    // Shares its field names with TruckShopControl below, but the member pointers belong to
    // different classes. A change to one list does not reach the other.
    r.Register<TruckControl>("TruckControl")
        .Field("allTrucks", &TruckControl::allTrucks)
        .Field("truckShopBuildingName", &TruckControl::truckShopBuildingName)
        .Field("buildingNameStr", &TruckControl::buildingNameStr)
        .Field("truckLevel", &TruckControl::truckLevel)
        .Field("mCurrentTruckGo", &TruckControl::mCurrentTruckGo);
    // Unlike TruckControl above, this one also exposes isInit. A stored true would mark the set-up
    // as already done, although truckLevel starts at -1 in a new object.
    r.Register<TruckShopControl>("TruckShopControl")
        .Field("allTrucks", &TruckShopControl::allTrucks)
        .Field("truckShopBuildingName", &TruckShopControl::truckShopBuildingName)
        .Field("buildingNameStr", &TruckShopControl::buildingNameStr)
        .Field("truckLevel", &TruckShopControl::truckLevel)
        .Field("isInit", &TruckShopControl::isInit)
        .Field("mCurrentTruckGo", &TruckShopControl::mCurrentTruckGo);

    // The registrations above run on each call, but the provider must be added once only, or the
    // console would receive the same command repeatedly. The flag is set before the provider is
    // added and is not reset here.
    static bool commandsAdded = false;
    if (!commandsAdded) {
        commandsAdded = true;
        engine::Console::AddCommandProvider(&DriveToCommand::Register);
    }
}

}  // namespace game
