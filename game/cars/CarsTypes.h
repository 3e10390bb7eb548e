#pragma once
// Registration of the car components and the car status names with the type registry.

namespace game {

/// Registers CarStatus, CarPath, TestCarMove and CarItem with their fields. Safe to call more than once.
void RegisterCarsTypes();

}  // namespace game
