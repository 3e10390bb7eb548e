#pragma once
// The script console's `car-look OBJECT STATUS [TEXTURE]`, for developers and screenshots: shows the look of
// a status at once on every CarMaterial in OBJECT and below (its dirt, gloss and decal, not the car's stored
// status), and with TEXTURE lays that decal on them ("UI/sticker_pattern/Flame"). A status without a look of
// its own changes nothing; an unknown status, or an object without a CarMaterial, is refused.

#include "engine/automation/CommandResult.h"

namespace engine {
class CommandContext;
class Console;
}  // namespace engine

namespace game {

class CarLookCommand {
  public:
    /// Registers `car-look` on `console`.
    static void Register(engine::Console& console);
    /// The command's handler.
    static engine::CommandResult Run(engine::CommandContext& ctx);
};

}  // namespace game
