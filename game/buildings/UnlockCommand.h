#pragma once
// The script console's `unlock BUILDING [LEVEL]`, for scripts and developers: makes a building of the unlock
// table built, and with LEVEL raises it to that upgrade level, as finished payments would. The store gets
// the status with the manual flag ("Unlock" is sent, the paid amount cleared, the building's tasks fired) and
// every level in turn ("Upgrade" for each, the top-level task at 5), and the building-status event is raised,
// so the scene follows at once: the building's own look and pads change without waiting for a camera show,
// and the buildings it gates become available as after a purchase.
//
// It refuses, in one line and changing nothing, a name without a row in BuildLevelDataTemplate, a LEVEL that
// is not a whole number from 1 to the building's last upgrade row, and a LEVEL below the stored one (levels
// never go down). A building already built at the level asked is left as it is ("= NAME already built,
// level N"), so a script may run it again.

#include "engine/automation/CommandResult.h"

namespace engine {
class CommandContext;
class Console;
}  // namespace engine

namespace game {

class UnlockCommand {
  public:
    /// Registers `unlock` on `console`.
    static void Register(engine::Console& console);
    /// The command's handler.
    static engine::CommandResult Run(engine::CommandContext& ctx);
};

}  // namespace game
