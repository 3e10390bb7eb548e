#include "game/buildings/PaymentPad.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/buildings/PadInput.h"
#include "game/core/GameData.h"
#include "game/vehicles/JoystickControl.h"

namespace game {

void PaymentPad::Awake() {
    GameData::OnBuildingStatusChange.Connect(this, [this] { OnBuildingStatusChange(); });
}

void PaymentPad::OnEnable() {
    IntervalTime = static_cast<float>(PadInput::RealNow());
    Stop();
}

void PaymentPad::OnDisable() {
    // A pad leaving the world hears no exits: nothing stays inside it.
    trucksInside_ = 0;
    Stop();
}

void PaymentPad::Stop() {
    isTriggered = false;
    tempTime = FLT_MAX;
    tempBuyCount = 0;
}

void PaymentPad::OnBuildingStatusChange() {
    isTriggered = false;
    tempTime = FLT_MAX;
    IntervalTime = static_cast<float>(PadInput::RealNow());
}

void PaymentPad::OnTriggerEnter(engine::Collider& other) {
    if (!PadInput::IsTruckCab(other)) return;
    ++trucksInside_;
    if (PadInput::RealNow() - IntervalTime > EntryDelay()) isTriggered = true;
}

void PaymentPad::OnTriggerExit(engine::Collider& other) {
    if (!PadInput::IsTruckCab(other)) return;
    // The cab may have several colliders: the truck has left once none is inside.
    if (trucksInside_ > 0) --trucksInside_;
    if (trucksInside_ == 0) Stop();
}

void PaymentPad::Update() {
    if (!isTriggered) return;
    // FLT_MAX plus a frame stays FLT_MAX, so the first payment comes on the first still frame.
    tempTime += PadInput::FrameTime();
    if (tempTime > activeTime && !PadInput::IsDragging(joystickControl)) {
        tempTime = 0;
        Pay();
        ++tempBuyCount;
    }
}

void PaymentPad::Reflect(engine::TypeBuilder<PaymentPad>& type) {
    type.Abstract()
        .Field("activeTime", &PaymentPad::activeTime)
        .Field("tempTime", &PaymentPad::tempTime)
        .Field("isTriggered", &PaymentPad::isTriggered)
        .Field("IntervalTime", &PaymentPad::IntervalTime)
        .Field("tempBuyCount", &PaymentPad::tempBuyCount)
        .Field("joystickControl", &PaymentPad::joystickControl);
}

}  // namespace game
