#pragma once
// The shipped content (customer templates, the diamond pickup) with a small factory-car shop built by hand,
// laid out as on the site: "Sold2" with its CreateCarSellBuild, its lot "Sold2ParkingIn" (a
// CreateParkingControl) of spaces that are each a BuildingLockStatus with a short route, the diamonds'
// stacking point, the road sold cars leave by, the line "FactoryCarShopCustomers" and a walkway of stand
// points with its start point. Factory cars are plain objects with a CreatedCar; a restart can make them from
// a stand-in body resource instead.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarPath.h"
#include "game/core/GameData.h"
#include "game/currency/CollectDiamond.h"
#include "game/factory/CreatedCar.h"
#include "game/parking/CreateParkingControl.h"
#include "game/sales/CreateCarCustomerControl.h"
#include "game/sales/CreateCarSellBuild.h"
#include "game/sales/Customer.h"
#include "tests/engine/data/TempDir.h"
#include "tests/game/core/ShippedContentFixture.h"

namespace salestest {

/// The factory-car shop and the parts the tests look at.
struct FactoryShop {
    engine::GameObject* root = nullptr;
    game::CreateParkingControl* lot = nullptr;
    game::CreateCarSellBuild* sell = nullptr;
    game::CreateCarCustomerControl* line = nullptr;
    engine::GameObject* diamondRoot = nullptr;
};

class FactoryCarShopFixture : public testsupport::ShippedContentFixture {
  protected:
    static constexpr const char* CustomerPath = "Entities/Prefabs/Customer/Customer1";
    static constexpr const char* VipPath = "Entities/Prefabs/Customer/CustomerVip1";

    void TearDown() override {
        if (!shippedRoot_.empty()) engine::Resources::SetContentRoot(shippedRoot_);
        ShippedContentFixture::TearDown();
    }

    /// A shop whose lot has `spaces` spaces, the first `bought` of them bought, and a line of six stand
    /// points holding at most `maxCapacity` customers (0: no line). Everything wakes together, as a loaded
    /// scene does. Unless `shopBuilt`, the shop itself is not built yet either.
    FactoryShop MakeShop(int spaces, int bought, int maxCapacity, bool shopBuilt = true) {
        FactoryShop s;
        game::GameData::SetBuildingData(
            "Sold2", shopBuilt ? game::BuildingStatus::Builded : game::BuildingStatus::Locked, false);
        s.root = runtime->CreateObject("Sold2");
        s.root->SetActive(false);
        s.root->transform().SetPosition({126, 0, 6});
        auto* name = s.root->AddComponent<game::BuildingName>();
        name->mBuildingName = game::BuildingNames::Sold;
        name->mBuildType = game::BuildingTypes::Shop;
        name->no = 2;

        engine::GameObject* lotGo = runtime->CreateObject("Sold2ParkingIn", s.root);
        for (int i = 1; i <= spaces; ++i) {
            const std::string spaceName = "Sold2.ParkingIn" + std::to_string(i);
            game::GameData::SetBuildingData(
                spaceName, i <= bought ? game::BuildingStatus::Builded : game::BuildingStatus::Locked, false);
            engine::GameObject* space = runtime->CreateObject(spaceName, lotGo);
            space->transform().SetLocalPosition({-9 - 4.5f * static_cast<float>(i - 1), 0, -3});
            auto* part = space->AddComponent<game::BuildingName>();
            part->mBuildType = game::BuildingTypes::ParkingIn;
            part->no = i;
            space->AddComponent<game::BuildingLockStatus>();
            Route(space, "CarPath", {{0, 0, -9}, {0, 0, 0}});
        }
        s.diamondRoot = runtime->CreateObject("DiamondRoot", lotGo);
        s.diamondRoot->transform().SetLocalPosition({-16, 0, -16});
        s.lot = lotGo->AddComponent<game::CreateParkingControl>();
        s.lot->mDiamondRootTrans = s.diamondRoot;

        if (maxCapacity > 0) {
            engine::GameObject* walkway = runtime->CreateObject("FactoryCarShopWalkway");
            engine::GameObject* standRoot = runtime->CreateObject("CustomerLine", walkway);
            for (int i = 1; i <= 6; ++i) {
                engine::GameObject* stand = runtime->CreateObject("Stand" + std::to_string(i), standRoot);
                stand->transform().SetPosition({123 - 3.0f * static_cast<float>(i), 0, 7.75f});
            }
            engine::GameObject* start = runtime->CreateObject("CustomerStart", walkway);
            start->transform().SetPosition({100, 0, 7.75f});
            engine::GameObject* lineGo = runtime->CreateObject("FactoryCarShopCustomers", s.root);
            s.line = lineGo->AddComponent<game::CreateCarCustomerControl>();
            s.line->MaxCapacity = maxCapacity;
            s.line->mCustomers = {CustomerPath};
            s.line->mVipCustomers = {VipPath};
            s.line->mLinePathGo = standRoot;
            s.line->mStartPointGo = start;
        }

        s.sell = s.root->AddComponent<game::CreateCarSellBuild>();
        s.sell->parkingTrigger = s.lot;
        s.sell->moveOutPath = Route(s.root, "SoldCarRoad", {{-16, 0, -9.5f}, {20, 0, -9.5f}});
        s.root->SetActive(true);
        return s;
    }

    /// A route under `parent` through local points Path0, Path1, ...
    game::CarPath* Route(engine::GameObject* parent, const std::string& name,
                         const std::vector<engine::Vec3>& points) {
        engine::GameObject* go = runtime->CreateObject(name, parent);
        for (size_t i = 0; i < points.size(); ++i) {
            engine::GameObject* p =
                runtime->CreateObject(game::CarPath::StopPointName(static_cast<int>(i)), go);
            p->transform().SetLocalPosition(points[i]);
        }
        return go->AddComponent<game::CarPath>();
    }

    /// A finished factory car standing where the last belt ends.
    game::CreatedCar* NewCar(const std::string& name = "Hadar") {
        engine::GameObject* go = runtime->CreateObject(name);
        go->transform().SetPosition({128, 0, -5});
        auto* car = go->AddComponent<game::CreatedCar>();
        car->ChangeCarStatus(game::CreatedCarStatus::Done, false);
        return car;
    }
    /// A new car driven into the lot; returned once it is parked.
    game::CreatedCar* ParkCar(FactoryShop& s, const std::string& name = "Hadar") {
        game::CreatedCar* car = NewCar(name);
        const int before = s.lot->CurrentCount;
        EXPECT_TRUE(s.sell->ParkingToSold(car));
        EXPECT_TRUE(RunUntil([&] { return s.lot->CurrentCount > before; }, 5)) << "the car did not park";
        return car;
    }

    /// From now on the content root is a folder holding only a stand-in factory car body (a CreatedCar with a
    /// box), so that the lot can make cars again after a restart; with `withBody` false, it holds nothing.
    void UseStandInBody(bool withBody = true) {
        if (shippedRoot_.empty()) shippedRoot_ = engine::Resources::ContentRoot();
        const std::string file =
            standIn_ / (std::string(game::CreatedCar::BodyResourcePath) + ".prefab.json");
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::filesystem::remove(file);
        if (withBody) {
            std::ofstream(file)
                << R"({"name": "Hadar", "components": [)"
                   R"({"type": "MeshRenderer", "fields": {"mesh": "box", "size": [2, 1.2, 4]}},)"
                   R"({"type": "CreatedCar"}]})";
        }
        engine::Resources::SetContentRoot(standIn_.Path());
        engine::Resources::ClearCache();
    }
    void OnRelaunch() override {
        engine::Resources::ClearCache();
        engine::Resources::Install(*runtime);
    }

    /// Runs frames of 1/60 s until `done` holds or `seconds` have passed; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            Frames(1);
        return done();
    }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60.0))); }

    /// The diamond pickups lying on the site, not yet collected.
    std::vector<game::CollectDiamond*> Diamonds() {
        std::vector<game::CollectDiamond*> out;
        for (game::CollectDiamond* d : runtime->FindObjectsOfType<game::CollectDiamond>(true)) {
            if (!d->IsDestroying() && !d->IsCollected()) out.push_back(d);
        }
        return out;
    }
    /// What the diamonds lying on the site are worth.
    int DiamondsOnGround() {
        int sum = 0;
        for (const game::CollectDiamond* d : Diamonds())
            sum += d->diamond;
        return sum;
    }
    /// The line's customers standing still on their stand points.
    int Standing(const FactoryShop& s) {
        int n = 0;
        for (const auto& ref : s.line->mCreatedCustomers) {
            const game::Customer* c = ref.Get();
            if (c != nullptr && !c->IsMoving()) ++n;
        }
        return n;
    }

  private:
    engine::TempDir standIn_;
    std::string shippedRoot_;
};

}  // namespace salestest
