#pragma once
// Flat (non-positional) sound: effects on a reused pool of audio sources, and one looping background track
// that fades in. The calls are static so any code can play a sound; what they remember (the pool, the ids,
// the switches read) belongs to the current run, and the sources live on the run's one Sound2D object (the
// application object carries it; one is made on first use when there is none). Two persisted switches mute
// the effects ("IsSoundEffectMute") and the music ("IsBackgroundMute"): 1 is muted, anything else is not.
// With no runtime current nothing plays and the switches are read from the store each time.

#include <cstdint>
#include <string>

#include "engine/audio/AudioFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/fx/FxTypes.h"

namespace game {

class Sound2D : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<Sound2D>& type);
    /* LIFECYCLE */
    /// Becomes the object the sources are made on.
    void Awake() override;
    /// Forgets the ids of effects that have ended (their sources stay in the pool).
    void Update() override;

    /* SWITCHES (read from the store once, then cached) */
    static bool GetIsSoundEffectMute();
    /// Stores the switch and mutes or unmutes every pooled effect source at once.
    static void SetIsSoundEffectMute(bool mute);
    static bool GetIsBackgroundMute();
    /// Stores the switch and mutes or unmutes the background track.
    static void SetIsBackgroundMute(bool mute);
    /// Reads both switches from the store again on next use (after the store has changed under the game).
    static void ForgetStoredSwitches();

    /* EFFECTS (ids count up from 1; 0 is none) */
    /// Plays `clipResName` ("Audio/Coin") on a free pooled source (a new one when all are busy), after
    /// `delay` seconds when positive, muted by the effects switch. The effect's id.
    static int32_t PlayEffect(const std::string& clipResName, bool isLoop, float delay, float volume);
    static int32_t PlayEffect(const std::string& clipResName) { return PlayEffect(clipResName, false, 0, 1); }
    static int32_t PlayEffect(const std::string& clipResName, float delay) {
        return PlayEffect(clipResName, false, delay, 1);
    }
    /// Play position in seconds; 0 for an id that is not playing.
    static float GetEffectTime(int32_t id);
    static bool IsEffectPlaying(int32_t id);
    /// The effect's source, valid for the current call; none for an id that is not playing.
    static engine::AudioSource* QueryEffect(int32_t id);
    /// Stops the effect and forgets its id.
    static void StopEffect(int32_t id);
    static void StopAllEffect();
    /// Number of sources in the effects pool.
    static size_t PoolSize();

    /* BACKGROUND */
    /// Loops `clipResName`, fading its volume in from 0 to `volume` over `fadeInDuration` seconds. Nothing
    /// happens when that clip is already playing.
    static void PlayBackground(const std::string& clipResName, float volume, float fadeInDuration);
    /// The background track's source, valid for the current call; none before the first PlayBackground.
    static engine::AudioSource* GetBackground();
    static void StopBackground();

    /// The persisted switches.
    static constexpr const char* SoundEffectMuteKey = "IsSoundEffectMute";
    static constexpr const char* BackgroundMuteKey = "IsBackgroundMute";

  private:
    // What the player remembers for one run; the runtime keeps it.
    struct State;
    // The current run's state; null with no runtime current.
    static State* Run();
    // The Sound2D of this run, made on first use when the scene has none.
    static Sound2D* Host(State& s);
    static engine::AudioSource* NewSource(Sound2D& host);
};

}  // namespace game
