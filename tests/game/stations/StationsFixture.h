#pragma once
// A wash group built in code over the shipped tables: a group object with its BuildingControl, an in-lot and
// an out-lot of bought spaces, workstations with a short test animation (one second, its events at 0.5 s and
// at the end), and cars of a real catalogue model with a "Body" mesh.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/core/BuildingStatus.h"
#include "game/core/GameData.h"
#include "game/parking/ParkingControl.h"
#include "game/stations/Building.h"
#include "game/stations/BuildingControl.h"
#include "game/stations/WashParticle.h"
#include "tests/game/core/ShippedContentFixture.h"

namespace testsupport {

class StationsFixture : public ShippedContentFixture {
  protected:
    static constexpr const char* TestController = "Test/Station";
    static constexpr const char* CarModel = "Flora-8-blue";

    void SetUp() override {
        ShippedContentFixture::SetUp();
        engine::AnimatorController::ClearCache();
        engine::AnimatorController::Store(TestController, engine::AnimatorController::Parse(R"({
            "parameters": [{"name": "Speed", "kind": "float", "default": 1}],
            "defaultState": "Idle",
            "states": [
              {"name": "Idle", "length": 1, "loop": true},
              {"name": "Working", "length": 1, "speedParameter": "Speed",
               "events": [{"time": 0.5, "function": "WorkingEffect"}, {"time": 1, "function": "WorkingFinish"}]}],
            "transitions": [{"from": "Working", "to": "Idle", "exitTime": 1}]})",
                                                                                            TestController));
    }
    void TearDown() override {
        ShippedContentFixture::TearDown();
        engine::AnimatorController::ClearCache();
    }

    /// The group "WashFactory1" (built) with its BuildingControl; the lots and stations go under it.
    game::BuildingControl* Group(const std::string& name = "WashFactory1",
                                 game::BuildingNames kind = game::BuildingNames::WashFactory) {
        game::GameData::SetBuildingData(name, game::BuildingStatus::Builded, false);
        group = runtime->CreateObject(name);
        auto* id = group->AddComponent<game::BuildingName>();
        id->mBuildingName = kind;
        id->mBuildType = game::BuildingTypes::Factory;
        return group->AddComponent<game::BuildingControl>();
    }

    /// A lot of `spaces` bought spaces at `origin`, spaced 4 units apart along x.
    game::ParkingControl* Lot(bool in, int spaces, engine::Vec3 origin) {
        const std::string suffix = in ? "ParkingIn" : "ParkingOut";
        const std::string groupName = group->GetComponent<game::BuildingName>()->GetBuildingName();
        engine::GameObject* go = runtime->CreateObject(groupName + suffix, group);
        go->transform().SetPosition(origin);
        for (int i = 1; i <= spaces; ++i) {
            const std::string spaceName = groupName + "." + suffix + std::to_string(i);
            game::GameData::SetBuildingData(spaceName, game::BuildingStatus::Builded, false);
            engine::GameObject* space = runtime->CreateObject(spaceName, go);
            space->transform().SetLocalPosition({4.0f * static_cast<float>(i), 0, 0});
            auto* id = space->AddComponent<game::BuildingName>();
            id->mBuildType = in ? game::BuildingTypes::ParkingIn : game::BuildingTypes::ParkingOut;
            id->no = i;
            space->AddComponent<game::BuildingLockStatus>();
            engine::GameObject* route = runtime->CreateObject("Route", space);
            auto* path = route->AddComponent<game::CarPath>();
            engine::GameObject* end = runtime->CreateObject("Path0", route);
            path->pathList.emplace_back(end);
        }
        auto* lot = go->AddComponent<game::ParkingControl>();
        lot->IsInParking = in;
        lot->needCarStatus = {game::CarStatus::Any};
        return lot;
    }

    /// Wires the group to its lots.
    void Wire(game::BuildingControl* control, game::ParkingControl* in, game::ParkingControl* out) {
        control->parkingInTrigger = in;
        control->parkingOutTrigger = out;
    }

    /// Workstation `no` of the group, giving `status`, its bay at `origin`, with a particle system, a wash
    /// effect and a route from the in-lot side.
    game::Building* Station(int no, game::CarStatus status, engine::Vec3 origin, bool active = true) {
        engine::GameObject* root = runtime->CreateObject("Station" + std::to_string(no), group);
        root->transform().SetPosition(origin);
        auto* id = root->AddComponent<game::BuildingName>();
        id->mBuildType = game::BuildingTypes::WorkStation;
        id->no = no;
        engine::GameObject* bay = runtime->CreateObject("Bay", root);
        if (!active) bay->SetActive(false);
        engine::GameObject* seat = runtime->CreateObject("CarParent", bay);
        engine::GameObject* spray = runtime->CreateObject("Spray", bay);
        spray->AddComponent<engine::ParticleSystem>();
        spray->AddComponent<game::WashParticle>();
        engine::GameObject* route = runtime->CreateObject("StartPath", bay);
        auto* path = route->AddComponent<game::CarPath>();
        engine::GameObject* lane = runtime->CreateObject("Path0", route);
        lane->transform().SetLocalPosition({0, 0, -3});
        engine::GameObject* end = runtime->CreateObject("Path1", route);
        path->pathList.emplace_back(lane);
        path->pathList.emplace_back(end);
        auto* animator = bay->AddComponent<engine::Animator>();
        animator->SetController(TestController);
        // Fields as the scene sets them, before the station wakes.
        auto b = std::make_unique<game::Building>();
        b->toCarStatus = status;
        b->startPath = path;
        b->washCarParent = seat;
        game::Building* building = b.get();
        bay->AddComponent(std::move(b));
        return building;
    }

    /// A dirty car of a real model with a "Body" mesh, standing at `at`.
    game::CarItem* Car(engine::Vec3 at = {0, 0, -20}) {
        engine::GameObject* go = runtime->CreateObject(CarModel);
        go->transform().SetPosition(at);
        engine::GameObject* body = runtime->CreateObject("Body", go);
        body->AddComponent<engine::MeshRenderer>();
        return go->AddComponent<game::CarItem>();
    }

    /// Parks `count` new cars in `lot`, one after the other (so they arrive in that order), each waited for
    /// until it stands in its space.
    std::vector<game::CarItem*> Park(game::ParkingControl* lot, int count) {
        std::vector<game::CarItem*> cars;
        for (int i = 0; i < count; ++i) {
            cars.push_back(Car());
            lot->EnterTheParking(cars.back());
            RunUntil([lot] { return lot->tempMovingCount == 0; });
        }
        return cars;
    }

    /// Frames of 1/60 s until `done` holds or `seconds` have passed; false when it never held.
    template <typename Pred>
    bool RunUntil(Pred done, float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    engine::GameObject* group = nullptr;
};

}  // namespace testsupport
