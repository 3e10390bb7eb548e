#pragma once
// The script console's input commands, replacing the "unavailable" stand-ins:
//   stick X Y              holds the virtual stick at (X, Y) (its length clamped to 1) until `release`
//   release                lets go of the stick: keys and the gamepad steer again
//   key NAME [down|up]     without a mode, presses NAME for one frame and releases it the next (the command
//                          waits for that frame); `down` holds the key until `key NAME up`

namespace engine {

class Console;

/// Registers the commands above on `console`.
void RegisterInputConsoleCommands(Console& console);

}  // namespace engine
