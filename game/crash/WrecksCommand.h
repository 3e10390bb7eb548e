#pragma once
// The script console's wreck commands, for scripts and developers:
//   `wrecks` lists the crash ground's pile: "= COUNT/CAPACITY" and each wreck as NAME:COLOUR in arrival
//   order. `spawn-wreck NAME [COLOUR]` drops a wreck of computer race car NAME onto the pile as a tow truck
//   would (colour: the race car table's for NAME, unless given); refused when the pile is full, NAME has no
//   wreck model or COLOUR is not a whole number.

#include "engine/automation/CommandResult.h"

namespace engine {
class CommandContext;
class Console;
}  // namespace engine

namespace game {

class WrecksCommand {
  public:
    /// Registers both commands on `console`.
    static void Register(engine::Console& console);
    static engine::CommandResult List(engine::CommandContext& ctx);
    static engine::CommandResult Spawn(engine::CommandContext& ctx);
};

}  // namespace game
