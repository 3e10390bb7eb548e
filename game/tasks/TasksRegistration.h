#pragma once
// The tasks subsystem's registration list: its component and enum types.

namespace game {

/// Registers the LearningType names. Safe to call more than once.
void RegisterTasksTypes();

}  // namespace game
