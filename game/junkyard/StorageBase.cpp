/*
 * Gives storages a start-up that runs once: whichever of Init and Awake comes first runs InitReal,
 * and later calls return at once.
 */
#include "game/junkyard/StorageBase.h"

#include "engine/core/Reflect.h"

namespace game {

void StorageBase::Init() {
    if (isInit) return;
    // Set before InitReal, so an Init call made from inside it returns.
    isInit = true;
    InitReal();
}

void StorageBase::Awake() {
    Init();
}

void StorageBase::Reflect(engine::TypeBuilder<StorageBase>& type) {
    type.Field("MaxCapacity", &StorageBase::MaxCapacity)
        .Field("CurrentCount", &StorageBase::CurrentCount)
        .Field("EmptyCount", &StorageBase::EmptyCount)
        .Field("tempMovingCount", &StorageBase::tempMovingCount)
        .Field("isInit", &StorageBase::isInit);
}

}  // namespace game
