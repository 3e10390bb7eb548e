#pragma once
// The junkyard subsystem's registration list: its component and enum types.

namespace game {

/// Registers StorageBase and InitStorage with their fields. Safe to call more than once.
void RegisterJunkyardTypes();

}  // namespace game
