#pragma once
// The gamedata subsystem's registration list: its component and enum types.

namespace game {

/// Registers GameManager and BuffManager with their fields, and the building enums.
void RegisterGameDataTypes();

}  // namespace game
