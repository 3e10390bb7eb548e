#pragma once
// The shipped content (customer templates, their controller and effects, the money pickups) with a small
// car shop built by hand: "Sold1" with its CarSellBuild, its lot "Sold1ParkingIn" of bought spaces (each a
// BuildingLockStatus with a short route), the line "CarShopCustomers" and a walkway of stand points with its
// start point, laid out as on the site.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/core/GameData.h"
#include "game/currency/Money.h"
#include "game/parking/ParkingControl.h"
#include "game/sales/CarSellBuild.h"
#include "game/sales/Customer.h"
#include "game/sales/CustomerControl.h"
#include "tests/game/core/ShippedContentFixture.h"

namespace salestest {

/// The shop and the parts the tests look at.
struct Shop {
    engine::GameObject* root = nullptr;
    game::ParkingControl* lot = nullptr;
    game::CarSellBuild* sell = nullptr;
    game::CustomerControl* line = nullptr;
    std::vector<engine::GameObject*> stands;
    engine::GameObject* start = nullptr;
};

class SalesFixture : public testsupport::ShippedContentFixture {
  protected:
    static constexpr const char* CustomerPath = "Entities/Prefabs/Customer/Customer1";
    static constexpr const char* VipPath = "Entities/Prefabs/Customer/CustomerVip1";

    /// A shop whose lot has `spaces` spaces, the first `bought` of them bought, and a line of `stands` stand
    /// points holding at most `maxCapacity` customers. Everything wakes together, as a loaded scene does.
    Shop MakeShop(int spaces, int bought, int stands, int maxCapacity) {
        Shop s;
        game::GameData::SetBuildingData("Sold1", game::BuildingStatus::Builded, false);
        s.root = runtime->CreateObject("Sold1");
        s.root->SetActive(false);
        s.root->transform().SetPosition({14, 0, -2});
        auto* name = s.root->AddComponent<game::BuildingName>();
        name->mBuildingName = game::BuildingNames::Sold;
        name->mBuildType = game::BuildingTypes::Shop;
        name->no = 1;

        engine::GameObject* lotGo = runtime->CreateObject("Sold1ParkingIn", s.root);
        for (int i = 1; i <= spaces; ++i) {
            const std::string spaceName = "Sold1.ParkingIn" + std::to_string(i);
            game::GameData::SetBuildingData(
                spaceName, i <= bought ? game::BuildingStatus::Builded : game::BuildingStatus::Locked, false);
            engine::GameObject* space = runtime->CreateObject(spaceName, lotGo);
            space->transform().SetLocalPosition({9 + 4.5f * static_cast<float>(i - 1), 0, -3});
            auto* part = space->AddComponent<game::BuildingName>();
            part->mBuildType = game::BuildingTypes::ParkingIn;
            part->no = i;
            space->AddComponent<game::BuildingLockStatus>();
            Route(space, "Route", {{0, 0, 6}, {0, 0, 0}});
        }
        s.lot = lotGo->AddComponent<game::ParkingControl>();
        s.lot->IsInParking = true;
        s.lot->needCarStatus = {game::CarStatus::Any};

        engine::GameObject* walkway = runtime->CreateObject("CarShopWalkway");
        engine::GameObject* standRoot = runtime->CreateObject("CustomerLine", walkway);
        for (int i = 1; i <= stands; ++i) {
            engine::GameObject* stand = runtime->CreateObject("Stand" + std::to_string(i), standRoot);
            stand->transform().SetPosition({22 + 3.0f * static_cast<float>(i - 1), 0, -0.25f});
            s.stands.push_back(stand);
        }
        s.start = runtime->CreateObject("CustomerStart", walkway);
        s.start->transform().SetPosition({48, 0, -0.25f});

        engine::GameObject* lineGo = runtime->CreateObject("CarShopCustomers", s.root);
        s.line = lineGo->AddComponent<game::CustomerControl>();
        s.line->MaxCapacity = maxCapacity;
        s.line->mCustomers = {CustomerPath};
        s.line->mVipCustomers = {VipPath};
        s.line->mLinePathGo = standRoot;
        s.line->mStartPointGo = s.start;

        s.sell = s.root->AddComponent<game::CarSellBuild>();
        s.sell->parkingTrigger = s.lot;
        s.sell->moveOutPath = Route(s.root, "SoldCarRoad", {{20, 0, -13}, {38, 0, -13}, {38, 0, -60}});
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

    /// A painted car worth `price` driving into the shop's lot; true once it is parked.
    game::CarItem* ParkCar(Shop& s, int price) {
        engine::GameObject* go = runtime->CreateObject("Flora-8-blue");
        go->transform().SetPosition({30, 0, 10});
        auto* car = go->AddComponent<game::CarItem>();
        car->price = price;
        car->SetCarStatus(game::CarStatus::Painted);
        const int before = s.lot->CurrentCount;
        s.lot->EnterTheParking(car);
        RunUntil([&] { return s.lot->CurrentCount > before; }, 5);
        EXPECT_GT(s.lot->CurrentCount, before) << "the car did not park";
        return car;
    }

    /// Runs frames of 1/60 s until `done` holds or `seconds` have passed; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            Frames(1);
        return done();
    }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60.0))); }

    /// The line's customers standing still on their stand points.
    int Standing(const Shop& s) {
        int n = 0;
        for (const auto& ref : s.line->mCreatedCustomers) {
            const game::Customer* c = ref.Get();
            if (c != nullptr && !c->IsMoving()) ++n;
        }
        return n;
    }
    /// Coins lying on the ground as pickups.
    int MoneyOnGround() {
        int sum = 0;
        for (game::Money* m : runtime->FindObjectsOfType<game::Money>(true)) {
            if (!m->IsDestroying()) sum += m->money;
        }
        return sum;
    }
    /// Customers out on the site (not waiting in the pool).
    std::vector<game::Customer*> ActiveCustomers() {
        std::vector<game::Customer*> out;
        for (game::Customer* c : runtime->FindObjectsOfType<game::Customer>(false)) {
            if (!c->IsDestroying()) out.push_back(c);
        }
        return out;
    }
};

}  // namespace salestest
