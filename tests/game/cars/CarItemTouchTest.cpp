// What a junkyard car does when something touches it: the player's truck loads it only while it waits for
// the truck and stands still, rain washes a dirty car once, and a drive along a route without points ends at
// once instead of hanging the car.

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/vehicles/TruckTrailer.h"
#include "tests/game/cars/CarsFixture.h"

namespace {

using game::CarItem;
using game::CarStatus;

// Calls a car's touch handler directly with a truck or rain collider, so no physics step has to
// bring the two together. SetUp builds a trailer with one seat and a short ramp route, and a rain
// zone; the tests then set a car's flags or status, touch it and look at the trailer, the status
// or the effects. The last test needs neither collider and drives cars along routes that have no
// points.
class CarItemTouchTest : public testsupport::CarsFixture {
  protected:
    void SetUp() override {
        CarsFixture::SetUp();
        engine::GameObject* go = runtime->CreateObject("Trailer");
        go->SetTag("Truck");
        truckCollider = go->AddComponent<engine::BoxCollider>();
        engine::GameObject* seat = runtime->CreateObject("Seat", go);
        engine::GameObject* ramp = runtime->CreateObject("Ramp", go);
        // The point is placed under the ramp before the CarPath is added below, so it is already
        // there when the route takes its points from its children.
        runtime->CreateObject("Path0", ramp)->transform().SetLocalPosition({0, 0, 1});
        trailer = go->AddComponent<game::TruckTrailer>();
        // One place for the one seat, so a single loaded car fills the trailer.
        trailer->MaxCapacity = 1;
        trailer->mStopPointList.emplace_back(seat);
        trailer->mGetOnTruckPath = ramp->AddComponent<game::CarPath>();

        engine::GameObject* rain = runtime->CreateObject("Rain");
        rain->SetTag("Rain");
        rainCollider = rain->AddComponent<engine::BoxCollider>();
        rainCollider->isTrigger = true;
    }

    game::TruckTrailer* trailer = nullptr;
    engine::Collider* truckCollider = nullptr;
    engine::Collider* rainCollider = nullptr;
};

TEST_F(CarItemTouchTest, TheTruckLoadsOnlyAStillCarThatWaitsForIt) {
    struct Case {
        const char* what;
        bool waiting, inTruck, moving, loaded;
    };
    // Only the first row has the car waiting, off the truck and still. Each other row differs from
    // it in one flag, so a refusal can be traced to that flag.
    for (const Case& c :
         {Case{"waiting", true, false, false, true}, Case{"not waiting", false, false, false, false},
          Case{"driving in", true, false, true, false}, Case{"on a truck", true, true, false, false}}) {
        CarItem* car = MakeCar("Dune-1-sand", {0, 0, 5});
        ASSERT_NE(car, nullptr);
        car->IsWaitingForTransfer = c.waiting;
        car->IsInTruck = c.inTruck;
        car->IsMoving = c.moving;
        car->OnTriggerEnter(*truckCollider);
        EXPECT_EQ(trailer->GetCarOnSeat(0) == car, c.loaded) << c.what;
        if (c.loaded) {
            // No frame has run yet: the car counts as on the truck from the start of its climb,
            // not from its arrival on the seat.
            EXPECT_TRUE(car->IsInTruck);
            // The only seat is taken: the next waiting car stays.
            CarItem* second = MakeCar("Dune-1-sand", {3, 0, 5});
            second->IsWaitingForTransfer = true;
            second->OnTriggerEnter(*truckCollider);
            EXPECT_FALSE(second->IsInTruck);
            EXPECT_TRUE(second->IsWaitingForTransfer);
            // Frees the only seat for the following rows. With the seat still taken, their cars
            // would be refused for lack of room and the flags would go untested.
            runtime->DestroyImmediate(&car->gameObject());
            Frames(1);
        }
    }
}

TEST_F(CarItemTouchTest, RainWashesADirtyCarOnceAndLeavesOthers) {
    CarItem* dirty = MakeCar("Dune-1-sand");
    CarItem* painted = MakeCar("Dune-1-sand");
    painted->SetCarStatus(CarStatus::Painted);
    dirty->OnTriggerEnter(*rainCollider);
    EXPECT_EQ(dirty->carStatus, CarStatus::Clean);
    // The effect is looked up as a child of the car, under the name of an instantiated copy.
    EXPECT_NE(dirty->gameObject().FindChild("Effect_ClearCar_shine(Clone)"), nullptr) << "the wash shines";
    dirty->ChangeCarStatus(CarStatus::Painted);
    EXPECT_NE(dirty->gameObject().FindChild("Effect_shine(Clone)"), nullptr) << "fresh paint shines";
    // The same car meets the rain again, now painted. If the rain did not look at the status
    // first, it would set the car back to Clean and the paint would be lost.
    dirty->OnTriggerEnter(*rainCollider);
    EXPECT_EQ(dirty->carStatus, CarStatus::Painted);
    painted->OnTriggerEnter(*rainCollider);
    EXPECT_EQ(painted->carStatus, CarStatus::Painted);
}

TEST_F(CarItemTouchTest, ARouteWithoutPointsEndsTheDriveAtOnce) {
    engine::GameObject* empty = runtime->CreateObject("EmptyRoute");
    empty->transform().SetPosition({4, 0, 4});
    game::CarPath* noPoints = empty->AddComponent<game::CarPath>();
    // The cast gives both entries one type; a bare nullptr in the list would not compile.
    for (game::CarPath* route : {noPoints, static_cast<game::CarPath*>(nullptr)}) {
        CarItem* car = MakeCar("Dune-1-sand", {1, 0, 1});
        int calls = 0;
        // Starts as true, so the check below also fails if the callback never runs.
        bool movingAtCallback = true;
        car->MoveToStopPoint(route, [&] {
            ++calls;
            movingAtCallback = car->IsMoving;
        });
        // A few frames, so that a callback repeated on a later frame would be counted too.
        Frames(3);
        EXPECT_EQ(calls, 1) << (route ? "no points" : "no route");
        EXPECT_FALSE(movingAtCallback);
        EXPECT_FALSE(car->IsMoving);
        // A second drive on the same car shows that the first one left nothing behind that blocks
        // it: the count goes from 1 to 2.
        car->GetOffTruck(route, [&] { ++calls; });
        Frames(3);
        EXPECT_EQ(calls, 2);
        EXPECT_FALSE(car->IsMoving);
    }
}

}  // namespace
