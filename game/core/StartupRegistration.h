#pragma once
// The startup subsystem's registration list: its component and enum types.

namespace game {

/// Registers GameApplication, the loading scenes' components, the start screen's bar, PoolManager, and
/// everything RegisterPlatformTypes and RegisterFxTypes register.
void RegisterStartupTypes();

}  // namespace game
