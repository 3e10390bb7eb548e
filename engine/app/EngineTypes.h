#pragma once
// Registers the engine's own component and enum types with the type registry.

namespace engine {

/// Registers every engine component (the demo components, and the engine services' components) and enum. Safe
/// to call more than once; the app calls it before the game registers its own types.
void RegisterEngineTypes();

}  // namespace engine
