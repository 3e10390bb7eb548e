#pragma once
// The engine subsystem's registration list: its component and enum types.

namespace engine {

/// Registers every engine component (the demo components, and the engine services' components) and enum. Safe
/// to call more than once; the app calls it before the game registers its own types.
void RegisterEngineTypes();

}  // namespace engine
