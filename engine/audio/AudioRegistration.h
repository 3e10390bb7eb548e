#pragma once
// The audio subsystem's registration list: its component and enum types.

namespace engine {

/// Registers AudioSource (with its fields) and AudioListener with the type registry. Safe to call twice.
void RegisterAudioTypes();

}  // namespace engine
