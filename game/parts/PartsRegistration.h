#pragma once
// The car parts' registration list: the part kinds, the part, its grid and its storage.

namespace game {

/// Registers CarPartName, Carpart, PlaceGrid and CarpartStorage with their fields. Safe to call more than
/// once.
void RegisterPartsTypes();

}  // namespace game
