#pragma once
// The truck table against the truck prefabs that tools/gen-truck-prefabs builds from it.

#include <filesystem>

#include "tools/checktables/CheckReport.h"

namespace tables {

/// Checks that every TruckLevelDataTemplate row has its truck prefab (the `perfab` it names) with a trailer
/// of `capacity` seats and a tractor of `speed`; that every level adds a seat or a tenth more speed to the
/// one before; that the player's truck and the shop display list the table's trucks in level order; and that
/// the prefabs are what the generator last wrote from the present script and table (its generated.txt). Run
/// after the tables are loaded from `content`.
void CheckTruckPrefabs(CheckReport& report, const std::filesystem::path& content);

}  // namespace tables
