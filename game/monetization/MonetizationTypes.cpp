/*
 * Turns a NetworkReachability value into its fixed report text; a number outside the three
 * enumerators falls out of the switch and yields "None".
 */
#include "game/monetization/MonetizationTypes.h"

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
