#pragma once
// Registers the factory line's components: belts, factories and the cars they build.

namespace game {

void RegisterFactoryTypes();

}  // namespace game
