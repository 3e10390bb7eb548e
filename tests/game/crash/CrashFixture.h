#pragma once
// The crash ground in small, over the shipped content (the real wreck models, part models and effects): a
// floor, the pile "WreckPile" at the origin, a crushing truck whose roller is a trigger tagged "Breaker" and
// whose bed is a part storage, and tow trucks on straight paths of a few units ending beside the pile. The
// crash ground's building is built unless a test says otherwise.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/cars/CarPath.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/crash/CollectCrashCarTruck.h"
#include "game/crash/CrashCarCargo.h"
#include "game/crash/CrashedCar.h"
#include "game/crash/CrashedCarStorage.h"
#include "game/parts/CarpartStorage.h"
#include "game/parts/PlaceGrid.h"
#include "game/vehicles/CrashTruck.h"
#include "tests/game/core/ShippedContentFixture.h"

namespace crashtest {

class CrashFixture : public testsupport::ShippedContentFixture {
  protected:
    static constexpr const char* PileKey = "TestWreckPile";
    static constexpr const char* Model = "Marlow-5-white";

    void SetUp() override {
        ShippedContentFixture::SetUp();
        MakeSite();
    }
    void OnRelaunch() override {
        engine::Resources::Install(*runtime);
        MakeSite();
    }
    /// What every run has: the game's managers and the floor.
    void MakeSite() {
        game::GameManager::Instance();
        Make("Floor", nullptr, {0, -0.5f, 0}, [](engine::GameObject& go) {
            go.transform().SetLocalScale({200, 1, 200});
            go.AddComponent<engine::BoxCollider>();
        });
    }
    void Open() {
        game::GameData::SetBuildingData(game::CrashCarCargo::CrashGroundBuilding,
                                        game::BuildingStatus::Builded, false);
        game::GameData::OnBuildingStatusChange.Raise();
    }

    /// An object under `parent` (a root when none) at world `at`, inactive while `build` adds its parts.
    engine::GameObject* Make(const std::string& name, engine::GameObject* parent, engine::Vec3 at,
                             const std::function<void(engine::GameObject&)>& build = {}) {
        engine::GameObject* go = runtime->CreateObject(name);
        go->SetActive(false);
        if (parent != nullptr) go->SetParent(parent, false);
        go->transform().SetPosition(at);
        if (build) build(*go);
        go->SetActive(true);
        return go;
    }
    game::CarPath* MakePath(const std::string& name, engine::Vec3 start,
                            const std::vector<engine::Vec3>& points) {
        engine::GameObject* go = Make(name, nullptr, start, [&](engine::GameObject& path) {
            for (size_t i = 0; i < points.size(); ++i) {
                engine::GameObject* p = runtime->CreateObject("Point" + std::to_string(i));
                p->SetParent(&path, false);
                p->transform().SetPosition(points[i]);
            }
            path.AddComponent<game::CarPath>();
        });
        return go->GetComponent<game::CarPath>();
    }

    /// The pile of `capacity` under record key PileKey.
    game::CrashedCarStorage* MakePile(int capacity = 20) {
        engine::GameObject* go = Make("WreckPile", nullptr, {0, 0, 0}, [&](engine::GameObject& g) {
            auto* storage = g.AddComponent<game::CrashedCarStorage>();
            storage->storageName = PileKey;
            storage->MaxCapacity = capacity;
        });
        pile = go->GetComponent<game::CrashedCarStorage>();
        return pile;
    }

    /// A crushing truck of `damage` far from the pile, its roller "Roller" (a "Breaker" trigger) and its bed.
    game::CrashTruck* MakeCrashTruck(int damage) {
        engine::GameObject* go = Make("CrashTruck", nullptr, {0, 0, 40}, [&](engine::GameObject& t) {
            engine::GameObject* bed = runtime->CreateObject("CarpartStorage");
            bed->SetParent(&t, false);
            engine::GameObject* grid = runtime->CreateObject("Grid");
            grid->SetParent(bed, false);
            grid->AddComponent<game::PlaceGrid>()->SetGridSize({4, 4, 4});
            auto* storage = bed->AddComponent<game::CarpartStorage>();
            storage->storageName = "TestCrashTruck";
            storage->maxStorageCapacity = 60;
            engine::GameObject* roller = runtime->CreateObject("Roller");
            roller->SetParent(&t, false);
            roller->SetTag(game::CrashedCar::BreakerTag);
            auto* box = roller->AddComponent<engine::BoxCollider>();
            box->isTrigger = true;
            box->size = {3, 1.5f, 1};
            auto* truck = t.AddComponent<game::CrashTruck>();
            truck->carpartStorage = storage;
            truck->damage = damage;
        });
        return go->GetComponent<game::CrashTruck>();
    }
    static engine::GameObject* Roller(game::CrashTruck* truck) {
        return truck->gameObject().FindChild("Roller");
    }

    /// A wreck of Model tipped onto the pile, landed.
    game::CrashedCar* WreckOnPile(int color = 3) {
        game::CrashedCar* car = game::CrashedCar::Create(Model, color, nullptr, {0, 1, 0}, 0);
        EXPECT_NE(car, nullptr);
        pile->AddCar(car);
        RunFor(game::CrashedCar::DropSeconds + 0.1);
        return car;
    }

    /// A tow truck of type T driving in from 10 units east of the pile to a drop point beside it, and away.
    template <typename T>
    T* MakeTowTruck(const std::string& name) {
        game::CarPath* in = MakePath(name + "In", {30, 0, 8}, {{20, 0, 8}, {8, 0, 8}});
        game::CarPath* out = MakePath(name + "Out", {8, 0, 8}, {{0, 0, 8}, {-10, 0, 8}});
        engine::GameObject* go = Make(name, nullptr, {30, 0, 8}, [&](engine::GameObject& t) {
            engine::GameObject* model = runtime->CreateObject("Model");
            model->SetParent(&t, false);
            engine::GameObject* point = runtime->CreateObject("CarPoint");
            point->SetParent(model, false);
            auto* c = t.AddComponent<T>();
            c->moveInPath = in;
            c->moveOutPath = out;
            c->mCarParentPointTrans = point;
            c->mRootGo = model;
            c->crashedCarStorage = pile;
        });
        return go->GetComponent<T>();
    }

    void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    bool RunUntil(const std::function<bool()>& done, double limit = 60) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i)
            Frames(1);
        return done();
    }
    double Now() const { return runtime->clock().Time(); }
    static std::string Stored(const std::string& key) { return engine::Prefs::GetString(key, ""); }
    /// Every live wreck in the run (on the pile, on a truck or hopping).
    size_t LiveWrecks() const {
        size_t n = 0;
        for (game::CrashedCar* car : runtime->FindObjectsOfType<game::CrashedCar>(true))
            n += car->gameObject().IsDestroying() ? 0 : 1;
        return n;
    }

    game::CrashedCarStorage* pile = nullptr;
};

}  // namespace crashtest
