#pragma once
// The monetization subsystem's registration list: its component and enum types.

namespace game {

/// Registers AdManager, IapManager and SmallShopPanel with the type registry.
void RegisterMonetizationTypes();

}  // namespace game
