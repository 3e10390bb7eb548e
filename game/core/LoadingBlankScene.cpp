/*
 * Reflects no fields, so scene data has nothing to set here.
 */
#include "game/core/LoadingBlankScene.h"

#include "engine/core/Reflect.h"

namespace game {

void LoadingBlankScene::Reflect(engine::TypeBuilder<LoadingBlankScene>&) {}

}  // namespace game
