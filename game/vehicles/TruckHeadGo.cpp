/*
 * Registers no fields: the component's presence is its whole information.
 */
#include "game/vehicles/TruckHeadGo.h"
#include "engine/core/Reflect.h"

namespace game {

void TruckHeadGo::Reflect(engine::TypeBuilder<TruckHeadGo>&) {}

}  // namespace game
