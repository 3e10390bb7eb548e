#pragma once
// The script console's view of the crushing truck's bed, for developers and scenario scripts: `bed` tells
// which crushing truck the player drives (or that none is driven) and what lies on its bed; `bed KIND
// [COUNT]` stacks new parts of a kind (Paint, Engine, Tire) onto it as a crushed wreck's part lands there,
// up to the bed's room.

namespace engine {
class Console;
}  // namespace engine

namespace game {

class CrashTruckCommands {
  public:
    /// Registers `bed` on `console`.
    static void Register(engine::Console& console);
};

}  // namespace game
