#pragma once
// On the player object: before the first frame it applies the sound and vibration settings once, muting the
// listener when sound effects are muted and switching haptics to the device's answer.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class PlayerSoundControl : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<PlayerSoundControl>& type);
    void Start() override;

    /// The haptics package's global on/off switch. Empty (nothing is switched) until the haptics package
    /// installs it.
    static inline std::function<void(bool)> setHapticsEnabled;
};

}  // namespace game
