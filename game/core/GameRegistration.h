#pragma once
// The game subsystem's registration list: its component and enum types.

namespace game {

/// Call once at start-up, after the engine's own types are registered.
void RegisterGameTypes();

}  // namespace game
