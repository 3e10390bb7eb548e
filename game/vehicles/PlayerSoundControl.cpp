/*
 * Claims Sound3D's listener slot on each enable, but reads the mute and haptics settings only in
 * Start(), so later changes to them are not picked up here.
 */
#include "game/vehicles/PlayerSoundControl.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Reflect.h"
#include "game/fx/SampleSound2D.h"
#include "game/fx/Sound3D.h"
#include "game/platform/QZApplication.h"

namespace game {

void PlayerSoundControl::OnEnable() {
    Sound3D::SetAudioListener(&gameObject());
}

void PlayerSoundControl::Start() {
    engine::AudioSystem::SetListenerVolume(SampleSound2D::GetIsSoundEffectMute() ? 0.0f : 1.0f);
    if (setHapticsEnabled) setHapticsEnabled(QZApplication::CanTapticImpact());
}

void PlayerSoundControl::OnDisable() {
    // Clearing without this check would remove a listener that was enabled before this one was
    // disabled.
    if (Sound3D::GetAudioListener() == &gameObject()) Sound3D::SetAudioListener(nullptr);
}

void PlayerSoundControl::Reflect(engine::TypeBuilder<PlayerSoundControl>&) {}

}  // namespace game
