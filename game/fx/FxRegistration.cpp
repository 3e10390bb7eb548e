#include "game/fx/FxRegistration.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "game/fx/FloatingTextPlayer.h"
#include "game/fx/Sound2D.h"
#include "game/fx/Sound3D.h"

namespace game {

void RegisterFxTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Add<Sound2D>("Sound2D");
    r.Add<Sound3D>("Sound3D");
    r.Add<FloatingTextPlayer>("FloatingTextPlayer");
}

}  // namespace game
