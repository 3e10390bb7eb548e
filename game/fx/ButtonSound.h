#pragma once
// On an interface button: plays a sound key when the button is released over it (a click), through the sound
// table and the effects mute like every other effect.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/ui/UiFwd.h"

namespace game {

class ButtonSound : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<ButtonSound>& type);
    /// The key every custom interface button plays on release.
    static constexpr const char* DefaultKey = "Button1";

    /// Listens to the button (the one on this object when none is set); warns when there is none.
    void OnEnable() override;
    void OnDisable() override;

    /* FIELDS */
    engine::Ref<engine::Button> button;
    /// The sound key (a SoundTemplate row).
    std::string key = DefaultKey;

  private:
    engine::Connection connection_;
};

}  // namespace game
