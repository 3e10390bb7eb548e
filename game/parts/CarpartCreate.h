#pragma once
// Makes the part a broken wreck leaves behind: one pooled part of a kind at the wreck, bursting up and then
// flying into a storage (the crushing truck's bed).

#include "game/parts/CarPartName.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class Carpart;
class CarpartStorage;

class CarpartCreate {
  public:
    /// Takes a part of `carPartName` from the pool (no parent) at the world position of `fromTrans` (identity
    /// rotation, scale 1) and sends it to `carpartStorage` (Carpart::SetTarget). None when the kind has no
    /// part resource.
    static Carpart* CreateCarpart(CarPartName carPartName, engine::GameObject* fromTrans,
                                  CarpartStorage* carpartStorage);
};

}  // namespace game
