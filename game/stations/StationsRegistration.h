#pragma once
// The service stations' registration list: the workstation, its group and the station details.

namespace game {

/// Registers Building, BuildingControl, WashParticle, StickerStation and StickerUpdate with their fields.
/// Safe to call more than once.
void RegisterStationsTypes();

}  // namespace game
