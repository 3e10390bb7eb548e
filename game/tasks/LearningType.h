#pragma once
// The tutorial's steps, in the order a new player meets them. Stored as the int under "LearningType".

namespace game {

enum class LearningType {
    None = 0,
    CollectMoney = 1,
    BuildWashFactory = 2,
    BuildingWashStation = 3,
    CollectCar = 4,
    GoToWash = 5,
    GoToCollectCleanCar = 6,
    GoToSold = 7,
    BuyTruck = 8,
    CollectMore = 9,
    Finish = 10,
};

}  // namespace game
