#pragma once
// The script console's view of the player's trailer, for developers and scenario scripts: `trailer` lists the
// shown truck's seats and the car on each, `trailer-load STATUS [COUNT]` puts plain stand-in cars of a status
// ("TrailerCar1", ...) onto it the way a car touched by the truck climbs on. The stand-ins carry a CarItem
// and a box for a body; they are for testing the truck, not cars of the catalogue.

namespace engine {
class Console;
}  // namespace engine

namespace game {

class TrailerCommands {
  public:
    /// Cars `trailer-load` makes at most in one call.
    static constexpr int MaxLoad = 32;

    /// Registers `trailer` and `trailer-load` on `console`.
    static void Register(engine::Console& console);
};

}  // namespace game
