#include "game/parts/CarpartPhysicCreate.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/core/TansyUtils.h"
#include "game/parts/CarpartPhysic.h"

namespace game {

std::string CarpartPhysicCreate::ResourcePath(CarPartName carPartName) {
    return std::string("CarPartTest/Test") + CarPartNameText(carPartName);
}

CarpartPhysic* CarpartPhysicCreate::CreateCarpart(CarPartName carPartName, engine::GameObject* fromTrans,
                                                  CarpartStorage* carpartStorage) {
    const std::string path = ResourcePath(carPartName);
    engine::GameObject* go = TansyUtils::InstantiateTemplate(path);
    if (go == nullptr) {
        engine::Log::Error("CarpartPhysicCreate: no loose part resource " + path);
        return nullptr;
    }
    CarpartPhysic* part = go->GetComponent<CarpartPhysic>();
    if (part == nullptr) {
        engine::Log::Error("CarpartPhysicCreate: the resource " + path + " has no CarpartPhysic");
        if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(go);
        return nullptr;
    }
    // The wreck stands on the ground: a point below it would drop the part through the ground for good, so
    // the throw starts on the upper half of the sphere.
    engine::Vec3 offset = engine::Random::OnUnitSphere() * 2.0f;
    offset.y = std::abs(offset.y);
    const engine::Vec3 from = fromTrans != nullptr ? fromTrans->transform().Position() : engine::Vec3(0);
    go->transform().SetPosition(from + offset);
    go->transform().SetRotation(engine::Quat(1, 0, 0, 0));
    part->SetTarget(carpartStorage);
    return part;
}

}  // namespace game
