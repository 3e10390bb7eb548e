#pragma once
// The script console's `add-parts STORAGE KIND N`, for scripts and developers: makes N new parts of KIND
// (Paint, Engine or Tire) and stores them in the part storage named STORAGE (its storageName, or its object's
// name), as crushing would. A storage with less room takes what fits; one with none, an unknown storage or
// kind, or an N that is not a whole number from 1 changes nothing and fails in one line.

#include "engine/automation/CommandResult.h"

namespace engine {
class CommandContext;
class Console;
}  // namespace engine

namespace game {

class AddPartsCommand {
  public:
    /// Registers `add-parts` on `console`.
    static void Register(engine::Console& console);
    /// The command's handler.
    static engine::CommandResult Run(engine::CommandContext& ctx);
};

}  // namespace game
