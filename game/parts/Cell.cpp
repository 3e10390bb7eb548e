#include "game/parts/Cell.h"

#include "engine/core/Reflect.h"

namespace game {

void Cell::Reflect(engine::TypeBuilder<Cell>& /*type*/) {}

}  // namespace game
