#pragma once
// Positional sound: each effect plays on a scene object of its own at the given point and heard from the
// active audio listener; the object is removed once the effect has ended. The calls are static; what they
// remember (the effects, the ids, the listener) belongs to the current run, whose one Sound3D object (the
// application object carries it; one is made on first use) does the per-frame cleanup. With no runtime
// current nothing plays.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/AudioFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/fx/FxTypes.h"

namespace game {

class Sound3D : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<Sound3D>& type);
    /* LIFECYCLE */
    void Awake() override;
    /// Removes the effects that have ended, with their objects.
    void Update() override;

    /// The object that hears positional sound (the walking body registers itself).
    static void SetAudioListener(engine::GameObject* obj);
    static engine::GameObject* GetAudioListener();

    /* EFFECTS (ids count up from 1; 0 is none) */
    /// Plays `clipResName` at the world point `pos` on a new object named `key` ("Audio" when empty): full
    /// 3D, logarithmic roll-off from `minDistance` metres, muted by the effects switch. The effect's id.
    static int32_t PlayEffect(const engine::Vec3& pos, const std::string& clipResName, float minDistance,
                              bool isLoop, float delay, float volume, const std::string& key);
    static int32_t PlayEffect(const engine::Vec3& pos, const std::string& clipResName) {
        return PlayEffect(pos, clipResName, 5, false, 0, 1, {});
    }
    static int32_t PlayEffect(const engine::Vec3& pos, const std::string& clipResName, float minDistance) {
        return PlayEffect(pos, clipResName, minDistance, false, 0, 1, {});
    }
    static int32_t PlayEffect(const engine::Vec3& pos, const std::string& clipResName, float minDistance,
                              float delay) {
        return PlayEffect(pos, clipResName, minDistance, false, delay, 1, {});
    }
    static float GetEffectTime(int32_t id);
    static bool IsEffectPlaying(int32_t id);
    /// The effect's source, valid for the current call; none for an id that is not playing.
    static engine::AudioSource* QueryEffect(int32_t id);
    /// Stops the effect and removes its object.
    static void StopEffect(int32_t id);
    static void StopAllEffect();
    /// Number of positional effects alive.
    static size_t ActiveCount();

  private:
    // What the player remembers for one run; the runtime keeps it.
    struct State;
    // The current run's state; null with no runtime current.
    static State* Run();
    static Sound3D* Host(State& s);
    static void Remove(State& s, int32_t id);
};

}  // namespace game
