#include "game/monetization/MonetizationTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/monetization/AdManager.h"
#include "game/monetization/IapManager.h"
#include "game/monetization/SmallShopPanel.h"

namespace game {

const char* NetworkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::None:
            return "None";
        case NetworkReachability::MobileData:
            return "MobileData";
        case NetworkReachability::LocalNetwork:
            return "LocalNetwork";
    }
    return "None";
}

void RegisterMonetizationTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Register<AdManager>("AdManager")
        .Field("InterAdTestValue", &AdManager::InterAdTestValue)
        .Field("rewardAdCount", &AdManager::rewardAdCount);
    r.Register<IapManager>("IapManager")
        .Field("isInit", &IapManager::isInit)
        .Field("purchasedList", &IapManager::purchasedList)
        .Field("IsRemoveAds", &IapManager::isRemoveAds)
        .Field("IsUnlockAll", &IapManager::isUnlockAll)
        .Field("IsBuyMoney", &IapManager::isBuyMoney)
        .Field("IsBuyTruck", &IapManager::isBuyTruck)
        .Field("IsBuyParking", &IapManager::isBuyParking)
        .Field("IsBuyDamageCar", &IapManager::isBuyDamageCar)
        .Field("IsBuyForkLift", &IapManager::isBuyForkLift);
    r.Register<SmallShopPanel>("SmallShopPanel");
}

}  // namespace game
