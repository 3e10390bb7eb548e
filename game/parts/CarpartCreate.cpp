/*
 * Takes a part object from the pool, sets its pose at the source object and starts its flight
 * through Carpart::SetTarget.
 */
#include "game/parts/CarpartCreate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/PoolManager.h"
#include "game/parts/Carpart.h"

namespace game {

Carpart* CarpartCreate::CreateCarpart(CarPartName carPartName, engine::GameObject* fromTrans,
                                      CarpartStorage* carpartStorage) {
    PoolManager* pool = PoolManager::Instance();
    if (pool == nullptr) return nullptr;
    engine::GameObject* go = pool->CreatePool(CarPartResourcePath(carPartName), nullptr);
    if (go == nullptr) return nullptr;
    Carpart* part = go->GetComponent<Carpart>();
    if (part == nullptr) {
        engine::Log::Error("CarpartCreate: the part resource " + CarPartResourcePath(carPartName) +
                           " has no Carpart");
        if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(go);
        return nullptr;
    }
    engine::Transform& t = go->transform();
    t.SetPosition(fromTrans != nullptr ? fromTrans->transform().Position() : engine::Vec3(0));
    t.SetRotation(engine::Quat(1, 0, 0, 0));
    t.SetLocalScale(engine::Vec3(1));
    // Must follow the pose: the burst rises from the part's current position, and SetTarget may
    // already put the part under a storage slot.
    part->SetTarget(carpartStorage);
    // Returned even when the storage is null or full; such a part is destroyed later, when its
    // burst ends.
    return part;
}

}  // namespace game
