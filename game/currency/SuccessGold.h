#pragma once
// A one-shot burst of coins for a big win; when the burst has finished, the current scene is reloaded through
// the loading scene.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class SuccessGold : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<SuccessGold>& type);
    /// Finds the particle system on this object when unset.
    void Awake() override;
    /// Watches for the end of a burst that was played.
    void Update() override;

    /// Logs "Particle start:" with the number, makes the first burst goldNumber / 10 coins and plays.
    void Play(int goldNumber);
    /// Play with a random number 5..999.
    void TestPlay();

    /* FIELDS */
    engine::Ref<engine::ParticleSystem> particle;

  private:
    bool playing_ = false;
};

}  // namespace game
