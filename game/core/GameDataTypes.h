#pragma once
// Type registration of the economy, the game data and the buffs.

namespace game {

/// Registers GameManager and BuffManager with their fields, and the building enums.
void RegisterGameDataTypes();

}  // namespace game
