#pragma once
// Plays sounds by their key in the sound table (SoundTemplate) rather than by clip path. The key is turned
// into clip, loop flag, delay and volume by a resolver the application installs at start-up
// (Sound2DKey2AudioProxy); the last effect started for each key can be stopped and queried by that key. The
// resolvers and the keys' effects belong to the current run.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/AudioFwd.h"
#include "engine/core/CoreFwd.h"
#include "engine/core/Math.h"

namespace game {

class SampleSound2D {
  public:
    /// Fills clip path, loop flag, delay and volume for a sound key.
    using Key2Audio = std::function<void(const std::string& key, std::string& clipResName, bool& isLoop,
                                         float& delay, float& volume)>;
    /// Fills the clip path for a sound key.
    using Key2AudioNoParam = std::function<void(const std::string& key, std::string& clipResName)>;

    /// The current run's resolvers, to call or to set; none until the application installs them (with no
    /// runtime current, the process's).
    static Key2Audio& OnKey2Audio();
    static Key2AudioNoParam& OnKey2AudioNoParam();

    /* EFFECTS (each returns the effect id, 0 when nothing plays) */
    /// Plays the key's clip with the table's loop flag, delay and volume.
    static int32_t PlayEffect(const std::string& key);
    /// Plays the key's clip with the given loop flag, delay and volume.
    static int32_t PlayEffect(const std::string& key, bool isLoop, float delay, float volume);
    /// Plays the key's sound at `obj`'s position (an object named after the key).
    static int32_t Play3DEffect(const engine::GameObject* obj, const std::string& key, float minDistance);
    static int32_t Play3DEffect(const engine::Vec3& pos, const std::string& key, float minDistance);
    /// The effect last started for `key` (flat effects only).
    static void StopEffect(const std::string& key);
    static void StopAllEffect();
    static bool IsEffectPlaying(const std::string& key);
    static float GetEffectTime(const std::string& key);
    static engine::AudioSource* QueryEffect(const std::string& key);

    /* BACKGROUND */
    /// Loops the key's clip at the table's volume, fading in over `fadeInDuration` seconds.
    static void PlayBackground(const std::string& key, float fadeInDuration);
    static engine::AudioSource* GetBackground();
    static void StopBackground();

    /* SWITCHES (Sound2D's) */
    static bool GetIsSoundEffectMute();
    static void SetIsSoundEffectMute(bool mute);
    static bool GetIsBackgroundMute();
    static void SetIsBackgroundMute(bool mute);

  private:
    // The checks every key operation makes: a key, a table row, a resolver. False (logged) when one fails.
    static bool Usable(const std::string& key, bool needsFullResolver);
    // The id of the flat effect last started for `key`; 0 when none.
    static int32_t LastId(const std::string& key);
    // Remembers `id` as the last effect started for `key` (flat or positional).
    static void Remember(const std::string& key, int32_t id, bool positional);

    // The resolvers and the ids by key that a run remembers; the runtime keeps them.
    struct State;
    static State& Run();
};

}  // namespace game
