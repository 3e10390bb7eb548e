#pragma once
// Registration of the sound players' component types.

namespace game {

/// Registers Sound2D and Sound3D with the type registry.
void RegisterFxTypes();

}  // namespace game
