#pragma once
// On the player object (each of the player's truck tractors): before the first frame it applies the sound and
// vibration settings once, muting the listener when sound effects are muted and switching haptics to the
// device's answer. While enabled it is where positional sound is heard from (Sound3D's listener); the object
// carries the AudioListener too, so whichever vehicle is shown and driven is the ears of the scene.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class PlayerSoundControl : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<PlayerSoundControl>& type);
    /// Becomes Sound3D's listener.
    void OnEnable() override;
    void Start() override;
    /// Stops being Sound3D's listener, unless another player object has taken over already.
    void OnDisable() override;

    /// The haptics package's global on/off switch. Empty (nothing is switched) until the haptics package
    /// installs it.
    static inline std::function<void(bool)> setHapticsEnabled;
};

}  // namespace game
