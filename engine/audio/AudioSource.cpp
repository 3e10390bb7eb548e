/*
 * Turns a component's play, pause, stop and fade requests into calls on the current AudioSystem,
 * passing itself along. Play goes through PlayDelayed, which checks that the component is active
 * and has a clip before looking for a system. Pause, UnPause and Stop update the local state
 * first, so they also work when no system exists.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

float Unit(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;  // NaN is 0
}

}  // namespace

AudioSystem* AudioSource::SystemOrWarn() {
    AudioSystem* sys = AudioSystem::Current();
    // The flag limits this to one warning per component, however often it tries to play.
    if (sys == nullptr && !warnedNoSystem_) {
        warnedNoSystem_ = true;
        Log::Warning("AudioSource on " + Name() + ": no AudioSystem in the runtime, nothing plays");
    }
    return sys;
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    PlayDelayed(0);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on " + Name() + " is disabled or inactive: cannot play " + clip);
        return;
    }
    if (clip.empty()) {
        Log::Warning("AudioSource on " + Name() + " has no clip to play");
        return;
    }
    if (AudioSystem* sys = SystemOrWarn()) sys->StartSource(*this, seconds);
}

void AudioSource::PlayOneShot(const std::string& clipPath, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on " + Name() + " is disabled or inactive: cannot play " + clipPath);
        return;
    }
    if (AudioSystem* sys = SystemOrWarn()) sys->PlayOneShot(*this, clipPath, volumeScale);
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    time_ = 0;
    if (AudioSystem* sys = AudioSystem::Current()) sys->StopSource(*this);
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (AudioSystem* sys = AudioSystem::Current()) sys->SetSourcePaused(*this, true);
}

void AudioSource::UnPause() {
    // Only a paused source resumes; a stopped one has to go through Play.
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (AudioSystem* sys = AudioSystem::Current()) sys->SetSourcePaused(*this, false);
}

void AudioSource::SetClip(std::string clipPath) {
    // Setting the same path again leaves current playback running.
    if (clipPath == clip) return;
    if (state_ != State::Stopped) Stop();
    clip = std::move(clipPath);
}

void AudioSource::FadeTo(float target, float seconds) {
    const float to = Unit(target);
    // Zero, negative and NaN durations all fail this test and set the volume at once, as does
    // having no system.
    AudioSystem* sys = seconds > 0 ? AudioSystem::Current() : nullptr;
    if (sys == nullptr) {
        volume = to;
        // A zero duration also cancels a fade already under way.
        fadeDuration_ = 0;
        return;
    }
    // Starting from the present volume lets a new fade take over midway through another without a
    // jump.
    fadeFrom_ = Unit(volume);
    fadeTarget_ = to;
    // An infinite duration becomes a huge finite one, which keeps elapsed-over-duration arithmetic
    // meaningful.
    fadeDuration_ = std::isfinite(seconds) ? seconds : 1e9;
    fadeElapsed_ = 0;
    sys->Track(*this);
}

}  // namespace engine
