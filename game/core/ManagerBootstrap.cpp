/*
 * Calls Instance() on four managers in a fixed order when the component wakes; the returned values
 * are not used, only the calls matter.
 */
#include "game/core/ManagerBootstrap.h"

#include "engine/core/Reflect.h"
#include "game/core/BuffManager.h"
#include "game/core/GameManager.h"
#include "game/monetization/AdManager.h"
#include "game/monetization/IapManager.h"

namespace game {

void ManagerBootstrap::Awake() {
    GameManager::Instance();
    BuffManager::Instance();
    AdManager::Instance();
    IapManager::Instance();
}

void ManagerBootstrap::Reflect(engine::TypeBuilder<ManagerBootstrap>&) {}

}  // namespace game
