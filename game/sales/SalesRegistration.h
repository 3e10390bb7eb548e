#pragma once
// The sales subsystem's registration list: its component types and console commands.

namespace game {

/// Registers Customer, the customer lines and CarSellBuild with their fields, and adds `vip-customers` to
/// the console. Safe to call more than once.
void RegisterSalesTypes();

}  // namespace game
