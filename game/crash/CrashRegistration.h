#pragma once
// Registers the crash ground's components: wrecks, their pile and the tow trucks that bring them.

namespace game {

void RegisterCrashTypes();

}  // namespace game
