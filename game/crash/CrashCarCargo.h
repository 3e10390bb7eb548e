#pragma once
// What the tow trucks share besides the drive itself (AutoCollectCar's): loading random wrecks onto a bed,
// handing them to the pile, and whether the crash ground is open (its building "CrashFactory1" built).

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class CrashedCar;
class CrashedCarStorage;

namespace CrashCarCargo {

/// The building that opens the crash ground: tow trucks drive only once it is built.
inline constexpr const char* CrashGroundBuilding = "CrashFactory1";
/// True while the crash ground's building is built.
bool CrashGroundBuilt();

/// Empties `cargo`, then loads `number` wrecks at `mount`, one above the other (1.25 apart), each a random
/// computer race car (a level drawn from 1 to 80) in its own colour, carried.
void Load(std::vector<engine::Ref<CrashedCar>>& cargo, engine::GameObject* mount, int number);
/// Hands wrecks from the cargo to `pile` while it has room, in loading order; true once nothing is left
/// aboard. Without a pile nothing moves.
bool UnloadWhileRoom(std::vector<engine::Ref<CrashedCar>>& cargo, CrashedCarStorage* pile);
/// The wrecks still aboard.
int Aboard(const std::vector<engine::Ref<CrashedCar>>& cargo);

}  // namespace CrashCarCargo

}  // namespace game
