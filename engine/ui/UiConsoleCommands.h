#pragma once
// The screen interface's script console commands:
//   tap OBJECT   a press and a release at the centre of OBJECT's screen rectangle, routed like a real
//                finger (so a covered element is not clicked). Answers "-> PATH" with the object whose
//                handler took the click (or, when none did, the press and release) when that is OBJECT,
//                one of its parents or one of its children ("(not interactable)" added for a disabled
//                button); fails naming what took the tap instead, or saying nothing did. The tap is routed
//                in the next frame's input phase, with the keys and pointer of that frame, and the command
//                answers once that frame has run.

namespace engine {

class Console;

/// Registers the commands above on `console`, replacing the console's "unavailable" stand-ins.
void RegisterUiConsoleCommands(Console& console);

}  // namespace engine
