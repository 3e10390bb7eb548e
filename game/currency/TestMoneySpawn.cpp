#include "game/currency/TestMoneySpawn.h"

#include "game/currency/MoneySpawn.h"

namespace game {

void TestMoneySpawn::SpawnMoney() {
    MoneySpawn::SpawnMoney(money, transform().Position(), false);
}

}  // namespace game
