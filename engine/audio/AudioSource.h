#pragma once
// Plays a clip from its object: flat (2D) or placed in the world, heard from the active AudioListener with
// distance roll-off and left/right pan. Playback runs in real time: pausing the game (time scale 0) does not
// pause sound, delays or fades.
//
// Playback state follows the audio device: IsPlaying() is true from Play() (or PlayDelayed(), while it waits)
// until the clip ends, Stop() is called, or the source is disabled or destroyed; a clip's natural end is seen
// in the Animate phase of the frame in which the device reaches it. Time() is the play position in seconds as
// of this frame's Animate phase (0 while a delayed start waits). Play() needs an AudioSystem in the runtime
// and an enabled source on an active object; otherwise it logs a warning and nothing plays.

#include <string>

#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
  public:
    /* LIFECYCLE */
    /// Plays the clip when playOnAwake is set (each time the source is enabled).
    void OnEnable() override;
    /// Stops every voice of the source.
    void OnDisable() override;

    /* PLAYBACK */
    /// Plays the clip from its start (again, if it was playing or paused).
    void Play();
    /// Plays the clip from its start after `seconds` of real time (negative counts as 0).
    void PlayDelayed(float seconds);
    /// Plays another clip once over whatever the source plays, at volume x `volumeScale`, placed like the
    /// source. It does not change IsPlaying() or Time(); Stop() ends it too.
    void PlayOneShot(const std::string& clipPath, float volumeScale = 1);
    /// Stops the clip and every one-shot; Time() goes back to 0.
    void Stop();
    /// Holds the clip where it is; UnPause() or Play() goes on (Play from the start).
    void Pause();
    /// Resumes a paused clip where it was held.
    void UnPause();
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    /// Play position of the clip in seconds (wrapping when it loops).
    float Time() const { return static_cast<float>(time_); }
    /// Sets the clip's resource path ("Audio/Coin"); stops the source when the clip changes.
    void SetClip(std::string clipPath);
    /// Moves the volume field to `target` (clamped 0..1) smoothly over `seconds` of real time; 0 or less sets
    /// it at once. Playing or not; a new fade replaces a running one.
    void FadeTo(float target, float seconds);
    bool IsFading() const { return fadeDuration_ > 0; }

    /* FIELDS */
    /// Resource path of the clip ("Audio/Coin"); "" for none.
    std::string clip;
    /// Starts again from the beginning at the end of the clip.
    bool loop = false;
    /// Gain 0..1 before distance roll-off.
    float volume = 1;
    /// Silences the source without stopping it.
    bool mute = false;
    /// Plays when the source is enabled (and so when its scene loads).
    bool playOnAwake = true;
    /// 0 is flat (no roll-off, no pan), 1 fully placed in the world; between the two mixes.
    float spatialBlend = 0;
    /// Metres within which a placed source is heard at full volume.
    float minDistance = 1;
    /// Metres at which a linear roll-off reaches silence.
    float maxDistance = 500;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

  private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    // The runtime's audio system; warns once per source when there is none.
    AudioSystem* SystemOrWarn();

    State state_ = State::Stopped;
    double time_ = 0;
    // A running fade of the volume field (see FadeTo); fadeDuration_ is 0 when none runs.
    float fadeFrom_ = 0;
    float fadeTarget_ = 0;
    double fadeDuration_ = 0;
    double fadeElapsed_ = 0;
    bool warnedNoSystem_ = false;
};

}  // namespace engine
