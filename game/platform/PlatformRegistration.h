#pragma once
// The platform subsystem's registration list: its component and enum types.

namespace game {

/// Registers the platform bridge's component types (the application facade, the managers, the desktop
/// stand-ins' overlays) with the type registry.
void RegisterPlatformTypes();

}  // namespace game
