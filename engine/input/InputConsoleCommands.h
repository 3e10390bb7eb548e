#pragma once
// The script console's input commands, replacing the "unavailable" stand-ins:
//   stick X Y              holds the virtual stick at (X, Y) (its length clamped to 1) until `release`
//   release                lets go of the stick: keys and the gamepad steer again
//   key NAME [down|up]     without a mode, presses NAME for one frame and releases it the next (the command
//                          waits for that frame); `down` holds the key until `key NAME up`
//   pointer down|move|up X Y  the mouse (pointer 0) pressed, moved or released at window pixel (X, Y), as
//                          the window would feed it: a finger on the screen, for the joystick and drags

namespace engine {

class Console;

/// Registers the commands above on `console`.
void RegisterInputConsoleCommands(Console& console);

}  // namespace engine
