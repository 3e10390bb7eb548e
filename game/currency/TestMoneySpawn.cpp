/*
 * Passes the reflected amount and this object's world position to MoneySpawn, which scatters the
 * pickups and shows the text.
 */
#include "game/currency/TestMoneySpawn.h"

#include "engine/core/Reflect.h"
#include "game/currency/MoneySpawn.h"

namespace game {

void TestMoneySpawn::SpawnMoney() {
    MoneySpawn::SpawnMoney(money, transform().Position(), false);
}

void TestMoneySpawn::Reflect(engine::TypeBuilder<TestMoneySpawn>& type) {
    type.Field("money", &TestMoneySpawn::money);
}

}  // namespace game
