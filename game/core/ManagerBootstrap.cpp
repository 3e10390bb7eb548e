#include "game/core/ManagerBootstrap.h"

#include "game/core/BuffManager.h"
#include "game/core/GameManager.h"

namespace game {

void ManagerBootstrap::Awake() {
    GameManager::Instance();
    BuffManager::Instance();
}

}  // namespace game
