#pragma once
// The script console's commands about junkyard cars, for scripts and developers.
//
// `cars [LOT]` lists every car (or LOT's cars), one line each: model, status, sticker ("-" for none), sale
// price and where it is: "LOT/SPACE" when parked, "LOT driving in", "trailer seat N", "driving" or "loose".
// LOT is a lot's record key ("WashFactory1ParkingIn"); an unknown one fails and names the lots there are.
//
// `spawn-car MODEL LOT|trailer [STATUS [STICKER]]` makes a catalogue car (MODEL "random" picks as the
// junkyard does) in STATUS (default Dirty) and parks it in LOT's first free space at once, or lets it climb
// onto the controlled truck's trailer. It fails, making nothing, on an unknown model, lot or status, a full
// lot or a trailer without room.
//
// The factory-car lot's cars are listed the same way, with their stage (Done when finished) and their price
// in diamonds. `spawn-factory-car [LOT]` makes a finished factory car from the factory line's body resource
// and parks it in LOT's (default "Sold2ParkingIn") first free space at once. It fails, making nothing, on an
// unknown or full lot, and with a line naming the resource when the body resource is missing.

#include <string>

#include "engine/automation/CommandResult.h"

namespace engine {
class CommandContext;
class Console;
class Runtime;
}  // namespace engine

namespace game {

class CreateParkingControl;
class ParkingControl;

class CarsCommand {
  public:
    /// Registers `cars`, `spawn-car` and `spawn-factory-car` on `console`.
    static void Register(engine::Console& console);
    static engine::CommandResult Cars(engine::CommandContext& ctx);
    static engine::CommandResult SpawnCar(engine::CommandContext& ctx);
    static engine::CommandResult SpawnFactoryCar(engine::CommandContext& ctx);
    /// The lot `spawn-factory-car` parks in when none is named.
    static constexpr const char* DefaultFactoryLot = "Sold2ParkingIn";
    /// The lot with record key (or object name) `name`, or none.
    static ParkingControl* FindLot(const engine::Runtime& runtime, const std::string& name);
    /// The factory-car lot with record key (or object name) `name`, or none.
    static CreateParkingControl* FindFactoryLot(const engine::Runtime& runtime, const std::string& name);
};

}  // namespace game
