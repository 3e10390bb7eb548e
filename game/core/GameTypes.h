#pragma once
// Registers the game's component and enum types with the engine's type registry.

namespace game {

/// Call once at start-up, after the engine's own types are registered.
void RegisterGameTypes();

}  // namespace game
