#pragma once
// Forward declarations of the car classes, for headers that name them only as Ref<T>, pointer, reference,
// parameter or return type. Code that uses one includes its header.

namespace game {

class CarBase;
class CarItem;
class CarMaterial;
class CarPath;
class PreparedCarControl;
class StopPoint;
class TestCarMove;
class TestPhysicMove;

}  // namespace game
