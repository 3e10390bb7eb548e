/*
 * Keeps a route that is already set, and searches the object and its children for one only when
 * none is.
 */
#include "game/cars/StopPoint.h"

#include "engine/core/Reflect.h"
#include "game/cars/CarPath.h"

namespace game {

void StopPoint::Awake() {
    if (!path) path = gameObject().GetComponentInChildren<CarPath>(true);
}

void StopPoint::Reflect(engine::TypeBuilder<StopPoint>& type) {
    type.Field("path", &StopPoint::path);
}

}  // namespace game
