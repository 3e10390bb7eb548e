#include "game/fx/ButtonSound.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "game/fx/SampleSound2D.h"

namespace game {

void ButtonSound::OnEnable() {
    if (!button) button = GetComponent<engine::Button>();
    engine::Button* b = button.Get();
    if (b == nullptr) {
        engine::Log::Warning("ButtonSound on '" + Name() + "' has no button");
        return;
    }
    // onClick comes only for a release over the button: a press that slides off and is let go elsewhere is
    // silent.
    connection_ = b->onClick.Connect([this] { SampleSound2D::PlayEffect(key); });
}

void ButtonSound::OnDisable() {
    connection_.Disconnect();
}

void ButtonSound::Reflect(engine::TypeBuilder<ButtonSound>& type) {
    type.Field("button", &ButtonSound::button).Field("key", &ButtonSound::key);
}

}  // namespace game
