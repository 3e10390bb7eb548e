#include "game/junkyard/StorageBase.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void StorageBase::Init() {
    if (isInit) return;
    isInit = true;
    InitReal();
}

void StorageBase::Awake() {
    Init();
}

void RegisterStorageBaseType() {
    engine::TypeRegistry::Get()
        .Register<StorageBase>("StorageBase")
        .Field("MaxCapacity", &StorageBase::MaxCapacity)
        .Field("CurrentCount", &StorageBase::CurrentCount)
        .Field("EmptyCount", &StorageBase::EmptyCount)
        .Field("tempMovingCount", &StorageBase::tempMovingCount)
        .Field("isInit", &StorageBase::isInit);
}

}  // namespace game
