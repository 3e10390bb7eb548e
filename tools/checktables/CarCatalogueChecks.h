#pragma once
// The car table against the car catalogue the game scene holds (PreparedCarControl's class lists).

#include <filesystem>

#include "tools/checktables/CheckReport.h"

namespace tables {

/// Checks that every model the catalogue lists has a car table row of the class it is listed under, that
/// every table car but the factory's body is listed, and that the factory's body ("Halley") is in no class.
/// Run after the tables are loaded from `content`.
void CheckCarCatalogue(CheckReport& report, const std::filesystem::path& content);

}  // namespace tables
