/*
 * Hands its own game object to FlyIntoPool with a delay of 0, so the flight is not held back.
 */
#include "game/currency/UsedDiamond.h"

#include "engine/core/Reflect.h"
#include "game/currency/CurrencyTypes.h"

namespace game {

void UsedDiamond::Fly(const engine::Vec3& start, const engine::Vec3& end) {
    FlyIntoPool(gameObject(), start, end, 0);
}

void UsedDiamond::Reflect(engine::TypeBuilder<UsedDiamond>&) {}

}  // namespace game
