#include "game/cars/CarBase.h"

#include "engine/core/Reflect.h"

namespace game {

void CarBase::MoveToStopPoint(CarPath* /*carPath*/, std::function<void()> /*finishCallback*/) {}

void CarBase::Reflect(engine::TypeBuilder<CarBase>& /*type*/) {}

}  // namespace game
