#pragma once
// The fx subsystem's registration list: its component and enum types.

namespace game {

/// Registers Sound2D, Sound3D, FloatingTextPlayer, ButtonSound and SiteSounds with the type registry, and
/// adds the `sounds` console command.
void RegisterFxTypes();

}  // namespace game
