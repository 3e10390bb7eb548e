#pragma once
// The script console's own commands:
//   help                             lists the commands
//   wait SECONDS                     lets SECONDS of real time pass (works at time scale 0)
//   frames N                         lets N frames pass
//   time-scale SCALE                 sets the game's time scale
//   find OBJECT                      prints the object's full path
//   expect-absent OBJECT             fails when the object exists (inactive ones count)
//   get OBJECT Component.field       prints a field ("= VALUE")
//   set OBJECT Component.field VALUE sets a field; VALUE is the rest of the line ("" for empty text)
//   teleport OBJECT X Y Z            moves the object to a world position
//   pref KEY                         prints a preference ("= VALUE" or "absent")
//   set-pref KEY int|float|string VALUE
//   expect OBJECT Component.field OP VALUE
//   expect-pref KEY OP VALUE         fails on an absent key ("got absent")
//   expect-log TEXT                  a captured log line contains TEXT
//   log TEXT                         writes an information line to the log
//   load SCENE                       loads a scene in single mode and waits until it is done
//   quit [CODE]                      ends the run with CODE (default 0)
// and stand-ins answering "unavailable" for the commands later services register: stick X Y, release,
// tap OBJECT, key NAME, drive-to OBJECT [TIMEOUT], screenshot FILE.
// OP is one of == != < <= > >=; how values compare is ValueCompare's (numbers as numbers, floats within a
// small tolerance, vectors component-wise, enums by name or number, text by bytes).

namespace engine {

class Console;

/// Registers the commands above on `console` (the console's constructor does this).
void RegisterBuiltinCommands(Console& console);

}  // namespace engine
