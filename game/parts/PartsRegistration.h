#pragma once
// The car parts' registration list: the part kinds, the part and its loose variant, the grid, the storage
// and the depot, the layout tools, and the `parts` console command.

namespace game {

/// Registers the part types with their fields, and adds the `parts` command to every console made after.
/// Safe to call more than once.
void RegisterPartsTypes();

}  // namespace game
