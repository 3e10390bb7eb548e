#pragma once
// A junkyard car as the line's records keep it (model, status, sticker, base price), and made again from such
// an entry. Every place a car of the line can be (a lot, the group of workstations, the player's trailer, the
// crusher) keeps its cars this way, so a car is restored with everything it is worth.

#include <string>

#include "game/core/StorageDataEntity.h"

namespace engine {
class GameObject;
}

namespace game {

class CarItem;

class StoredCar {
  public:
    /// The entry `car` is kept as.
    static CarData Entry(const CarItem& car);
    /// Why `entry` cannot be made again ("the catalogue has no such model", ...), or empty when it can.
    static std::string Problem(const CarData& entry);
    /// Makes the car `entry` keeps, under `parent` (none: at the top of the scene): the catalogue's model in
    /// its status, its sticker, and its stored base price (a new one is drawn when it kept none). None when
    /// it cannot be made; `where` (such as "ParkingControl 'X': stored car 2 ('Model')") starts the error
    /// logged then.
    static CarItem* Make(const CarData& entry, engine::GameObject* parent, const std::string& where);
};

}  // namespace game
