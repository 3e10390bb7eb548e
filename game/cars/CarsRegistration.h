#pragma once
// The cars subsystem's registration list: its component and enum types.

namespace game {

/// Registers CarStatus, CarPath, TestCarMove and CarItem with their fields. Safe to call more than once.
void RegisterCarsTypes();

}  // namespace game
