#pragma once
// Small shared types of the advert and purchase managers, and the registration of their component types.

namespace game {

/// How the device reaches the internet, as the advert failure report names it.
enum class NetworkReachability {
    /// No connection.
    None = 0,
    /// Mobile data.
    MobileData = 1,
    /// A local network (Wi-Fi or cable).
    LocalNetwork = 2,
};

/// The report's name of `reachability`: "None", "MobileData" or "LocalNetwork".
const char* NetworkReachabilityName(NetworkReachability reachability);

}  // namespace game
