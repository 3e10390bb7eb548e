#pragma once
// Registration of the start-up's component types, with the platform bridge's and the sound players' (the
// start-up is built on both).

namespace game {

/// Registers GameApplication, the loading scenes' components, the start screen's bar, PoolManager, and
/// everything RegisterPlatformTypes and RegisterFxTypes register.
void RegisterStartupTypes();

}  // namespace game
