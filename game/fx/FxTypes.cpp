#include "game/fx/FxTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/fx/Sound2D.h"
#include "game/fx/Sound3D.h"

namespace game {

void RegisterFxTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Register<Sound2D>("Sound2D");
    r.Register<Sound3D>("Sound3D");
}

}  // namespace game
