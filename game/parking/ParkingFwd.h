#pragma once
// Forward declarations of the parking classes, for headers that name them only as Ref<T>, pointer,
// reference, parameter or return type. Code that uses one includes its header.

namespace game {

class NewCarParking;
class ParkingControl;
class ParkingLines;
class ParkingTrigger;

}  // namespace game
