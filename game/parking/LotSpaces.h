#pragma once
// What both kinds of lot know of their spaces: each space is a BuildingLockStatus under the lot's root with a
// CarPath that ends on it, and a space counts once it is bought and active.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/buildings/BuildingsFwd.h"

namespace engine {
class GameObject;
}

namespace game {

class CarPath;

class LotSpaces {
  public:
    /// Suffixes of a lot's record key.
    static constexpr const char* InSuffix = "ParkingIn";
    static constexpr const char* OutSuffix = "ParkingOut";

    /// Every space under `root`, inactive ones included, in hierarchy order.
    static std::vector<engine::Ref<BuildingLockStatus>> Collect(engine::GameObject& root);
    /// The routes of the bought, active spaces of `spaces`, in order. A bought space without a route is
    /// logged, the line starting with `lot` ("ParkingControl 'X'"), and left out.
    static std::vector<engine::Ref<CarPath>> UsableRoutes(
        const std::vector<engine::Ref<BuildingLockStatus>>& spaces, const std::string& lot);
    /// The rotation a car parked at the end of `route` has: facing along its last leg, as if it had driven
    /// in.
    static engine::Quat ParkedRotation(const CarPath& route);
    /// The space (its BuildingLockStatus object, else the route itself) of `routes` that `car` stands under,
    /// or none.
    static engine::GameObject* SpaceOf(const engine::GameObject& car,
                                       const std::vector<engine::Ref<CarPath>>& routes);
    /// A lot's record key: the name of the building among its parents plus "ParkingIn" or "ParkingOut"; a lot
    /// with no building among its parents is logged (the line starting with `kind`) and keyed by its own
    /// name.
    static std::string RecordKey(engine::GameObject& lot, bool inParking, const std::string& kind);
    /// The number (from 1) of the route of `routes` that `car` is a direct child of; 0 when none.
    static int NumberOf(const engine::GameObject& car, const std::vector<engine::Ref<CarPath>>& routes);
};

}  // namespace game
