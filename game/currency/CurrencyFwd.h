#pragma once
// Forward declarations of the currency classes (coins, diamonds, spawners), for headers that name them only
// as Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace game {

class CollectDiamond;
class CollectMoney;
class CollectMoneySpawn;
class DiamondSpawn;
class GoldUI;
class ICollectTruckRider;
class Money;
class MoneySpawn;
class SuccessGold;
class TestMoneySpawn;
class UsedDiamond;
class UsedDiamondSpawn;
class UsedMoney;
class UsedMoneySpawn;

}  // namespace game
