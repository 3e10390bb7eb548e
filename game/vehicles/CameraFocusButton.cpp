/*
 * Holds a click connection from enable to disable. A click looks the camera control up afresh,
 * because the pointer it gets is valid for the current call only, and passes it the target and the
 * duration.
 */
#include "game/vehicles/CameraFocusButton.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "game/vehicles/CameraControl.h"

namespace game {

void CameraFocusButton::OnEnable() {
    if (!button) button = GetComponent<engine::Button>();
    engine::Button* b = button.Get();
    if (b == nullptr) {
        engine::Log::Warning("CameraFocusButton on '" + Name() + "' has no button");
        return;
    }
    // The handler captures this object, so the connection is kept for OnDisable to cut.
    connection_ = b->onClick.Connect([this] { Clicked(); });
}

void CameraFocusButton::OnDisable() {
    connection_.Disconnect();
}

void CameraFocusButton::Clicked() {
    // Counted before the lookup, so a click that finds no camera control still raises it.
    ++clicks;
    CameraControl* control = CameraControl::GetCameraControl();
    if (control == nullptr) {
        engine::Log::Warning("CameraFocusButton: the scene has no camera control");
        return;
    }
    control->ShowFoucsCamera(target.Get(), seconds);
}

void CameraFocusButton::Reflect(engine::TypeBuilder<CameraFocusButton>& type) {
    type.Field("button", &CameraFocusButton::button)
        .Field("target", &CameraFocusButton::target)
        .Field("seconds", &CameraFocusButton::seconds)
        .Field("clicks", &CameraFocusButton::clicks);
}

}  // namespace game
