#pragma once
// The currency subsystem's registration list: its component and enum types.

namespace game {

/// Registers the currency components (and the floating-text player) with their fields.
void RegisterCurrencyTypes();

}  // namespace game
