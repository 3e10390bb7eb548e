#include "game/parts/Line.h"

#include "engine/core/Reflect.h"

namespace game {

void Line::Reflect(engine::TypeBuilder<Line>& /*type*/) {}

}  // namespace game
