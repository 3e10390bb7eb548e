#pragma once
// Throws a loose car part (CarpartPhysic) out of a broken test wreck.

#include <string>

#include "game/parts/CarPartName.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class CarpartPhysic;
class CarpartStorage;

class CarpartPhysicCreate {
  public:
    /// The loose part resource of a kind ("CarPartTest/TestTire").
    static std::string ResourcePath(CarPartName carPartName);
    /// Instantiates the loose part of `carPartName` at the scene root, 2 units from `fromTrans` in a random
    /// direction above it (identity rotation), bound for `carpartStorage` once picked up. None (logged) when
    /// the kind has no loose part resource.
    static CarpartPhysic* CreateCarpart(CarPartName carPartName, engine::GameObject* fromTrans,
                                        CarpartStorage* carpartStorage);
};

}  // namespace game
