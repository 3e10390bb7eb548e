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

}  // namespace game
