#include "game/core/GameTypes.h"

namespace game {

void RegisterGameTypes() {}

}  // namespace game
