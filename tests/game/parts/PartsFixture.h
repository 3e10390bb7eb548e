#pragma once
// The game's real part resources and a crushing truck to hand parts around: "CrashTruck" with its bed
// "CrashTruck/CarpartStorage" (storageName "CrashTruck", a (3, 2, 2) grid) and a box collider tagged "Truck"
// on a kinematic body, standing at the origin until a test moves it.

#include <string>
#include <vector>

#include "engine/app/EngineRegistration.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameRegistration.h"
#include "game/parts/CarPartName.h"
#include "game/parts/Carpart.h"
#include "game/parts/CarpartStorage.h"
#include "game/parts/PlaceGrid.h"
#include "game/vehicles/CrashTruck.h"
#include "tests/game/core/GameDataFixture.h"

namespace testsupport {

class PartsFixture : public GameDataFixture {
  protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        GameDataFixture::SetUp();
        engine::Resources::Install(*runtime);
    }

    /// A storage on a new object `name` under `parent`, awake once its grid and fields are in place.
    game::CarpartStorage* Storage(const std::string& name, engine::GameObject* parent, const std::string& key,
                                  int capacity = 20) {
        engine::GameObject* go = runtime->CreateObject(name, parent);
        go->SetActive(false);
        runtime->CreateObject("Grid", go)->AddComponent<game::PlaceGrid>()->SetGridSize({3, 2, 2});
        auto* storage = go->AddComponent<game::CarpartStorage>();
        storage->storageName = key;
        storage->maxStorageCapacity = capacity;
        go->SetActive(true);
        return storage;
    }
    /// A crushing truck named `name` whose bed (storageName `name`) holds parts of `kinds`, landed.
    game::CrashTruck* Truck(const std::string& name, const std::vector<game::CarPartName>& kinds = {}) {
        engine::GameObject* go = runtime->CreateObject(name);
        go->SetTag("Truck");
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        go->AddComponent<engine::BoxCollider>()->size = {2.5f, 2, 5};
        auto* truck = go->AddComponent<game::CrashTruck>();
        truck->carpartStorage = Storage("CarpartStorage", go, name);
        for (game::CarPartName kind : kinds)
            truck->Storage()->TryCreateAndStoreItem(kind, {0, 0, 0}, 1);
        Frames(40);
        return truck;
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    static bool Logged(const std::string& part) {
        for (const engine::LogLine& line : engine::Log::Captured())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace testsupport
