#pragma once
// The anim subsystem's registration list: its component and enum types.

namespace engine {

/// Registers Animator with the type registry (its fields "controller" and "speed"). Safe to call twice.
void RegisterAnimTypes();

}  // namespace engine
