/*
 * Adds StickerControl to the engine's type registry under its own class name.
 */
#include "game/stickers/StickersRegistration.h"

#include "engine/core/Reflect.h"
#include "game/stickers/StickerControl.h"

namespace game {

void RegisterStickersTypes() {
    engine::TypeRegistry::Get().Add<StickerControl>("StickerControl");
}

}  // namespace game
