#pragma once
// Positional sound: each effect plays on a scene object of its own at the given point and heard from the
// active audio listener; the object is removed once the effect has ended. The state is static; the one
// Sound3D object (the application object carries it; one is made on first use) does the per-frame cleanup.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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
    static size_t ActiveCount() { return sAudioEffectSources.size(); }

  private:
    static Sound3D* Host();
    static void Remove(int32_t id);

    static inline engine::Ref<engine::GameObject> _listener;
    static inline EffectSourceMap sAudioEffectSources;
    static inline int32_t sAutomaticId = 0;
    static inline std::vector<int32_t> mWaitRemoveList;
    static inline engine::Ref<Sound3D> sInstance;
};

}  // namespace game
