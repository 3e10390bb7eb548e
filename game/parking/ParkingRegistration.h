#pragma once
// The parking subsystem's registration list: its component types and console commands.

namespace game {

/// Registers ParkingControl, ParkingTrigger, ParkingLines and NewCarParking with their fields, and the
/// `cars` and `spawn-car` commands. Safe to call more than once.
void RegisterParkingTypes();

}  // namespace game
