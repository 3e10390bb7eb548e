#pragma once
// The junkyard in small: the building "JunkYard1" with its lot "JunkYard1ParkingOut" of bought spaces (each
// with a short route ending on it), the catalogue with one car model, the delivery truck and the
// advert-granted truck on straight paths of a few units, over the shipped tables and prefabs. An application
// facade whose rewarded advert is watched (or skipped) on the next frame stands in for the advert service.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/cars/PreparedCarControl.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/junkyard/AutoCollectCar.h"
#include "game/junkyard/JunkYard.h"
#include "game/junkyard/RewardAutoCollectCar.h"
#include "game/junkyard/RewardCreateCarControl.h"
#include "game/parking/ParkingControl.h"
#include "game/platform/QZApplication.h"
#include "tests/game/core/ShippedContentFixture.h"

namespace junkyardtest {

// A rewarded advert that is ready and is watched (or skipped) on the next frame.
class JunkAdApp : public game::QZApplication {
  public:
    bool IsIncentivizedAdAvailableForTag(const std::string&) override { return true; }
    void ShowIncentivizedAdForTag(const std::string& tag, std::function<void(bool)> completed,
                                  float) override {
        tags.push_back(tag);
        engine::Runtime::Current()->scheduler().NextFrame(this, [this, completed] { completed(watched); });
    }
    void ShowIncentivizedAdForTag(const std::string& tag, std::function<void(bool)> completed) override {
        ShowIncentivizedAdForTag(tag, std::move(completed), 2);
    }
    bool watched = true;
    std::vector<std::string> tags;
};

class JunkyardFixture : public testsupport::ShippedContentFixture {
  protected:
    static constexpr const char* Model = "Entities/Prefabs/CarLot/StandInCar";

    /// An object under `parent` (a root when none) at world `at`, inactive while `build` adds its parts, so
    /// that they wake together as a scene's objects do.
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
    /// A CarPath at `start` through `points` (world positions).
    game::CarPath* MakePath(const std::string& name, engine::GameObject* parent, engine::Vec3 start,
                            const std::vector<engine::Vec3>& points) {
        engine::GameObject* go = Make(name, parent, start, [&](engine::GameObject& path) {
            for (size_t i = 0; i < points.size(); ++i) {
                engine::GameObject* p = runtime->CreateObject("Point" + std::to_string(i));
                p->SetParent(&path, false);
                p->transform().SetPosition(points[i]);
            }
            path.AddComponent<game::CarPath>();
        });
        return go->GetComponent<game::CarPath>();
    }

    /// The junkyard with `spaces` spaces, the first `bought` of them bought, at `level`; the catalogue and
    /// both trucks. Nothing has run a frame yet.
    void MakeJunkyard(int spaces, int bought, int level = 1) {
        game::GameData::SetBuildingData("JunkYard1", game::BuildingStatus::Builded, false);
        if (level > 1) game::GameData::SetBuildingLevelData("JunkYard1", level);
        for (int i = 1; i <= bought; ++i)
            game::GameData::SetBuildingData(SpaceName(i), game::BuildingStatus::Builded, false);
        game::GameManager::Instance();
        app = runtime->CreateObject("App")->AddComponent<JunkAdApp>();
        app->IsRewardedVideoAvailable = true;

        Make("PreparedCarControl", nullptr, {0, 0, 0}, [](engine::GameObject& go) {
            go.AddComponent<game::PreparedCarControl>()->mClass0Cars = {Model};
        });
        building = Make("JunkYard1", nullptr, {0, 0, 0}, [](engine::GameObject& go) {
            auto* name = go.AddComponent<game::BuildingName>();
            name->mBuildingName = game::BuildingNames::JunkYard;
            name->mBuildType = game::BuildingTypes::Factory;
            name->no = 1;
        });
        engine::GameObject* lotGo =
            Make("JunkYard1ParkingOut", building, {0, 0, 0}, [&](engine::GameObject& go) {
                for (int i = 1; i <= spaces; ++i) {
                    engine::GameObject* space = runtime->CreateObject(SpaceName(i));
                    space->SetParent(&go, false);
                    space->transform().SetPosition({4.0f * static_cast<float>(i), 0, 10});
                    auto* name = space->AddComponent<game::BuildingName>();
                    name->mBuildType = game::BuildingTypes::ParkingOut;
                    name->no = i;
                    space->AddComponent<game::BuildingLockStatus>();
                    engine::GameObject* route = runtime->CreateObject("Route");
                    route->SetParent(space, false);
                    engine::GameObject* end = runtime->CreateObject("Path0");
                    end->SetParent(route, false);
                    route->AddComponent<game::CarPath>();
                }
                auto* control = go.AddComponent<game::ParkingControl>();
                control->IsInParking = false;
                control->needCarStatus = {game::CarStatus::Any};
            });
        lot = lotGo->GetComponent<game::ParkingControl>();

        truck = MakeTruck<game::AutoCollectCar>("AutoCollectCar", nullptr);
        truck->gameObject().SetActive(false);

        engine::GameObject* stand =
            Make("RewardCreateCarControl", nullptr, {0, 0, -20},
                 [](engine::GameObject& go) { go.AddComponent<game::RewardCreateCarControl>(); });
        offer = stand->GetComponent<game::RewardCreateCarControl>();
        engine::GameObject* offerGo = Make("Offer", stand, {0, 0, -22});
        reward = MakeTruck<game::RewardAutoCollectCar>("RewardAutoCollectCar", stand);
        reward->StartPath = MakePath("StartPath", nullptr, {0, 0, -20}, {{-10, 0, -20}});
        reward->EndPath = MakePath("EndPath", nullptr, {0, 0, 0}, {{0, 0, -20}});
        reward->mProgressGo = Make("Progress", &reward->gameObject(), {0, 4, -20});
        reward->mProgressGo->SetActive(false);
        offer->mRewardAutoCollectCar = reward;
        offer->mRewardGo = offerGo;

        building->SetActive(false);
        auto* junkyard = building->AddComponent<game::JunkYard>();
        junkyard->parkingOutTrigger = lot;
        junkyard->autoCollectCar = truck;
        junkyard->rewardAutoCollectCar = reward;
        for (int i = 1; i <= 5; ++i) {
            engine::GameObject* model = runtime->CreateObject("Level" + std::to_string(i));
            model->SetParent(building, false);
            model->SetActive(false);
            junkyard->mLevelBuildings.emplace_back(model);
        }
        building->SetActive(true);
        yard = junkyard;
    }

    /// A delivery truck of type T at the start of a 10-unit way in from the west to the drop point at the
    /// origin, and a 10-unit way out; the car rides at "CarPoint".
    template <typename T>
    T* MakeTruck(const std::string& name, engine::GameObject* parent) {
        game::CarPath* in = MakePath(name + "In", nullptr, {-20, 0, 0}, {{-10, 0, 0}, {0, 0, 0}});
        game::CarPath* out = MakePath(name + "Out", nullptr, {0, 0, 0}, {{-10, 0, -5}, {-20, 0, -5}});
        engine::GameObject* go =
            Make(name, parent, parent ? parent->transform().Position() : engine::Vec3{-20, 0, 0},
                 [&](engine::GameObject& t) {
                     engine::GameObject* point = runtime->CreateObject("CarPoint");
                     point->SetParent(&t, false);
                     auto* c = t.AddComponent<T>();
                     c->moveInPath = in;
                     c->moveOutPath = out;
                     c->mCarParentPointTrans = point;
                 });
        return go->GetComponent<T>();
    }

    static std::string SpaceName(int i) { return "JunkYard1.ParkingOut" + std::to_string(i); }

    /// Runs frames for `seconds` of game time.
    void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    /// Runs frames until `done` holds or `limit` seconds have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, double limit = 60) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i)
            Frames(1);
        return done();
    }
    /// Every live car in the run (parked, on a truck or driving).
    size_t LiveCars() const {
        size_t n = 0;
        for (engine::GameObject* go : runtime->FindAllByName("StandInCar", true))
            n += go->IsDestroying() ? 0 : 1;
        return n;
    }
    double Now() const { return runtime->clock().Time(); }

    JunkAdApp* app = nullptr;
    engine::GameObject* building = nullptr;
    game::JunkYard* yard = nullptr;
    game::ParkingControl* lot = nullptr;
    game::AutoCollectCar* truck = nullptr;
    game::RewardAutoCollectCar* reward = nullptr;
    game::RewardCreateCarControl* offer = nullptr;
};

}  // namespace junkyardtest
