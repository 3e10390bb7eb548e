/*
 * Hands its own game object to FlyIntoPool together with the caller's delay, which lets notes
 * start apart.
 */
#include "game/currency/UsedMoney.h"

#include "engine/core/Reflect.h"
#include "game/currency/CurrencyTypes.h"

namespace game {

void UsedMoney::Fly(const engine::Vec3& start, const engine::Vec3& end, float delay) {
    FlyIntoPool(gameObject(), start, end, delay);
}

void UsedMoney::Reflect(engine::TypeBuilder<UsedMoney>&) {}

}  // namespace game
