#pragma once
// The fx subsystem's registration list: its component and enum types.

namespace game {

/// Registers Sound2D and Sound3D with the type registry.
void RegisterFxTypes();

}  // namespace game
