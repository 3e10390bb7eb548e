// The crusher: cars queue and are crushed one at a time for a tenth of their price, the door stands open
// while any car drives in, cars lost on the way or inside are never paid for; and its unloading zone, which
// takes one accepted car off a still truck's trailer every 0.3 s.

#include "game/junkyard/Destroyer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/core/GameData.h"
#include "game/currency/Money.h"
#include "game/junkyard/DestroyerTrigger.h"
#include "game/vehicles/TruckHead.h"
#include "game/vehicles/TruckTrailer.h"
#include "tests/game/vehicles/TruckFixture.h"

namespace {

using engine::Vec3;
using game::CarItem;
using game::CarStatus;
using game::Destroyer;
using game::DestroyerTrigger;
using game::TruckTrailer;

// Payment is observed from outside in two ways: the coins lying in the scene as pickups and the
// amounts raised with "Destroy" task events. A car that is crushed must show up in both, and a
// lost one in neither.
class DestroyerTest : public vehiclestest::TruckFixture {
  protected:
    void SetUp() override {
        TruckFixture::SetUp();
        // The amounts are summed instead of counting calls, so the total stays right even if one
        // event stands for several cars.
        taskListener = game::GameData::OnTaskEvent.Connect([this](std::string_view name, int amount) {
            if (name == "Destroy") destroyEvents += amount;
        });
    }

    // A crusher 20 units north of the origin: a route of 5 units (a quarter of a second at the movers' 20
    // units a second) through its door, the door and press animators from the content, the progress bar.
    Destroyer* Crusher() {
        engine::GameObject* go = runtime->CreateObject("DestroyerFactory1");
        // The object stays inactive while it is wired and is switched on last, so that the crusher
        // doesn't start up before its route, animators and bar are set.
        go->SetActive(false);
        go->transform().SetPosition({0, 0, 20});
        auto* d = go->AddComponent<Destroyer>();
        engine::GameObject* route = runtime->CreateObject("CarInPath", go);
        // The route starts at z 20 - 10 = 10 and its single point lies at z 15, which gives the 5
        // units and, at 20 units a second, the 0.25 s that the timings below build on.
        route->transform().SetLocalPosition({0, 0, -10});
        engine::GameObject* p0 = runtime->CreateObject("Path0", route);
        p0->transform().SetLocalPosition({0, 0, 5});
        auto* path = route->AddComponent<game::CarPath>();
        path->pathList = {p0};
        d->movingCarPath = path;
        engine::GameObject* money = runtime->CreateObject("MoneyPoint", go);
        money->transform().SetLocalPosition({30, 0, 0});
        d->mMoneyTrans = money;
        engine::GameObject* door = runtime->CreateObject("Door", go);
        door->AddComponent<engine::Animator>()->controller = "Animations/Destroyer/Door";
        d->mDoorAnimator = door->GetComponent<engine::Animator>();
        engine::GameObject* press = runtime->CreateObject("Press", go);
        press->AddComponent<engine::Animator>()->controller = "Animations/Destroyer/Press";
        d->mWorkingAnimator = press->GetComponent<engine::Animator>();
        d->mProgressImage = runtime->CreateObject("Fill", go)->AddComponent<engine::SpriteRenderer>();
        go->SetActive(true);
        return d;
    }
    CarItem* Car(int price, CarStatus status = CarStatus::Dirty) {
        engine::GameObject* go = runtime->CreateObject("Car");
        go->transform().SetPosition({0, 0, 10});  // where the crusher's route starts
        auto* car = go->AddComponent<CarItem>();
        car->price = price;
        car->carStatus = status;
        return car;
    }
    // The coins of every pickup in the scene.
    int MoneyOnTheGround() const {
        int total = 0;
        // Every root is searched with inactive children included, so a hidden pickup counts too.
        for (engine::GameObject* root : scene->RootObjects()) {
            for (game::Money* m : root->GetComponentsInChildren<game::Money>(true))
                total += m->money;
        }
        return total;
    }
    static bool DoorOpen(const Destroyer* d) { return d->mDoorAnimator->GetBool("IsOpen"); }
    static bool Pressing(const Destroyer* d) { return d->mWorkingAnimator->GetBool("Working"); }

    engine::Connection taskListener;
    int destroyEvents = 0;
};

// The first car drives 0.25 s and is pressed for 5 s, so it goes at 5.25 s. The second, sent at 1
// s, is inside by 1.25 s but has to wait for the press, so it goes at about 10.25 s. If cars were
// pressed side by side the gap would be 1 s instead of 5.
TEST_F(DestroyerTest, TwoCarsOneSecondApartAreCrushedFiveSecondsApartForATenthOfTheirPrice) {
    Destroyer* d = Crusher();
    Frames(1);
    // 1234 pays 123; 1005 pays 100 (a half rounds to even).
    CarItem* first = Car(1234);
    CarItem* second = Car(1005);
    // The crusher destroys the cars, which would leave the plain pointers dangling. The references
    // turn null instead, and that is how the loop notices the moment a car is gone.
    const engine::Ref<CarItem> firstRef(first), secondRef(second);

    d->AddDestoryCar(first);
    EXPECT_TRUE(DoorOpen(d) || d->movingCar == 1);
    EXPECT_EQ(d->movingCar, 1);
    EXPECT_TRUE(first->IsMoving);
    Frames(1);
    EXPECT_TRUE(DoorOpen(d));

    double firstGone = -1, secondGone = -1;
    int moneyAfterFirst = -1;
    const double start = runtime->clock().Time();
    bool secondSent = false;
    // The limit of 14 s lies beyond the expected 10.25 s, so a crusher that never finishes ends in
    // a failed assertion and not in an endless loop.
    while (runtime->clock().Time() - start < 14 && secondGone < 0) {
        if (!secondSent && runtime->clock().Time() - start >= 1.0) {
            d->AddDestoryCar(second);
            secondSent = true;
        }
        Frames(1);
        const double now = runtime->clock().Time();
        if (firstGone < 0 && firstRef.Get() == nullptr) {
            firstGone = now;
            // The coins are counted in the very frame the first car disappears, long before the
            // second can add its own.
            moneyAfterFirst = MoneyOnTheGround();
        }
        if (secondGone < 0 && secondRef.Get() == nullptr) secondGone = now;
        // `firstGone` still being negative also means that `first` is alive and may be
        // dereferenced. At 0.5 s the 0.25 s drive is over.
        if (firstGone < 0 && now - start > 0.5) {
            // Inside, out of sight, under the press; the door shut behind it.
            EXPECT_FALSE(first->gameObject().ActiveSelf());
            EXPECT_TRUE(d->isWorking);
            EXPECT_TRUE(Pressing(d));
        }
    }
    ASSERT_GT(firstGone, 0);
    ASSERT_GT(secondGone, 0);
    EXPECT_NEAR(firstGone - start, 5.25, 0.1);
    EXPECT_NEAR(secondGone - firstGone, 5.0, 0.05);
    EXPECT_EQ(moneyAfterFirst, 123);
    // 123 for the first car and 100 for the second.
    EXPECT_EQ(MoneyOnTheGround(), 223);
    EXPECT_EQ(destroyEvents, 2);

    // One more frame lets the crusher see that it has run empty before its idle state is checked.
    Frames(1);
    EXPECT_FALSE(d->isWorking);
    EXPECT_FALSE(Pressing(d));
    EXPECT_FALSE(DoorOpen(d));
    EXPECT_EQ(d->movingCar, 0);
    EXPECT_EQ(d->CarsInside(), 0);
    EXPECT_FLOAT_EQ(d->mProgressImage->fillAmount, 0.0f);
}

TEST_F(DestroyerTest, TheProgressBarFillsWithTheWorkingTime) {
    Destroyer* d = Crusher();
    d->AddDestoryCar(Car(1000));
    // Thirty frames are 0.5 s, of which the drive takes 0.25 s.
    Frames(30);  // arrived, working for about a quarter second
    ASSERT_TRUE(d->isWorking);
    const float before = d->mProgressImage->fillAmount;
    // The fill is compared as a difference, so the exact frame of arrival doesn't matter: 2.5 s of
    // the 5 s working time is 0.5 of the bar.
    Frames(150);  // 2.5 s more
    EXPECT_NEAR(d->mProgressImage->fillAmount - before, 0.5f, 0.01f);
    EXPECT_NEAR(d->mProgressImage->fillAmount, d->currentWorkingTime / d->workingTime, 1e-5f);
}

// Every row sends a car worth 100 coins and then one worth 50. When the first is lost only the 50
// may appear, and when it is sent twice its 100 may appear just once.
TEST_F(DestroyerTest, CarsLostOnTheWayOrInsideAreNeverPaidForAndNoCarIsPaidTwice) {
    struct Case {
        const char* what;
        int destroyAfterFrames;  // when the first car is destroyed by someone else; -1 never
        bool sendTwice;
        int wantMoney;
        int wantEvents;
    };
    // The first car is inside after 0.25 s, or about 15 frames. Frame 5 therefore catches it on
    // the route and frame 60 under the press.
    const Case cases[] = {
        {"lost on the way in", 5, false, 50, 1},
        {"lost while waiting under the press", 60, false, 50, 1},
        {"sent twice", -1, true, 100 + 50, 2},
    };
    for (const Case& c : cases) {
        destroyEvents = 0;
        // Pickups from the previous row are removed first, with a frame for that to take effect,
        // so that the sum covers this row alone.
        for (engine::GameObject* root : scene->RootObjects()) {
            if (!root->GetComponentsInChildren<game::Money>(true).empty()) runtime->Destroy(root);
        }
        Frames(1);
        Destroyer* d = Crusher();
        CarItem* first = Car(1000);
        CarItem* second = Car(500);
        d->AddDestoryCar(first);
        // The repeated call must be ignored altogether. Counting the car again would pay it twice
        // or leave `movingCar` above 0 with the door open.
        if (c.sendTwice) d->AddDestoryCar(first);
        d->AddDestoryCar(second);
        // Twelve seconds cover both cars, which need about 0.25 + 5 + 5 s.
        for (int f = 0; f < 60 * 12; ++f) {
            // With -1 in the table this never matches, so nothing is destroyed from outside in
            // that row.
            if (f == c.destroyAfterFrames) runtime->Destroy(&first->gameObject());
            Frames(1);
        }
        EXPECT_EQ(MoneyOnTheGround(), c.wantMoney) << c.what;
        EXPECT_EQ(destroyEvents, c.wantEvents) << c.what;
        EXPECT_EQ(d->CarsInside(), 0) << c.what;
        EXPECT_EQ(d->movingCar, 0) << c.what;
        EXPECT_FALSE(DoorOpen(d)) << c.what;
        // The crusher goes before the next row builds its own under the same name.
        runtime->Destroy(&d->gameObject());
        Frames(1);
    }
}

// After 30 frames the first car is inside, and two frames after the second is sent that one is
// still on the route, so the removal catches one car in each state.
TEST_F(DestroyerTest, ACrusherRemovedWithCarsInsideTakesThemAlongAndPaysNothing) {
    Destroyer* d = Crusher();
    CarItem* waiting = Car(1000);
    CarItem* driving = Car(800);
    d->AddDestoryCar(waiting);
    Frames(30);
    d->AddDestoryCar(driving);
    Frames(2);
    const engine::Ref<CarItem> waitingRef(waiting);
    runtime->Destroy(&d->gameObject());
    // Eight seconds are longer than the 5.25 s a car needs, so a payment still pending from the
    // removed crusher would show up.
    Frames(60 * 8);
    EXPECT_EQ(waitingRef.Get(), nullptr);
    EXPECT_EQ(MoneyOnTheGround(), 0);
    EXPECT_EQ(destroyEvents, 0);
}

// The unloading zone in front of a crusher and a four-seat trailer with two short routes, whose collider is
// what enters the zone.
class DestroyerTriggerTest : public DestroyerTest {
  protected:
    void SetUp() override {
        DestroyerTest::SetUp();
        crusher = Crusher();
        engine::GameObject* zoneGo = runtime->CreateObject("DestroyerTrigger", &crusher->gameObject());
        zone = zoneGo->AddComponent<DestroyerTrigger>();

        // Like the crusher, the trailer is wired while inactive, so its seats and routes are in
        // place when it is switched on.
        engine::GameObject* trailerGo = runtime->CreateObject("TruckTrailer");
        trailerGo->SetTag("Truck");
        trailerGo->SetActive(false);
        truckCollider = trailerGo->AddComponent<engine::BoxCollider>();
        truckCollider->isTrigger = true;
        trailer = trailerGo->AddComponent<TruckTrailer>();
        trailer->MaxCapacity = 4;
        // The seats lie behind each other at z -2, -6, -10 and -14, all at height 1.3.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* seat = runtime->CreateObject("Seat" + std::to_string(i), trailerGo);
            seat->transform().SetLocalPosition({0, 1.3f, -2.0f - 4.0f * static_cast<float>(i)});
            trailer->mStopPointList.emplace_back(seat);
        }
        // The way on leads from the trailer's origin to the first seat. A route's point is
        // relative to the route, so the way off, starting at (0, 1.3, -4), ends at (3, 1.3, -8) in
        // the trailer's space.
        trailer->mGetOnTruckPath = Route(trailerGo, "GetOnPath", {0, 0, 0}, {0, 1.3f, -2});
        trailer->mGetOffTruckPath = Route(trailerGo, "GetOffPath", {0, 1.3f, -4}, {3, 0, -4});
        trailerGo->SetActive(true);
    }
    game::CarPath* Route(engine::GameObject* parent, const char* name, Vec3 at, Vec3 point) {
        engine::GameObject* go = runtime->CreateObject(name, parent);
        go->transform().SetLocalPosition(at);
        engine::GameObject* p = runtime->CreateObject("Path0", go);
        p->transform().SetLocalPosition(point);
        auto* path = go->AddComponent<game::CarPath>();
        path->pathList = {p};
        return path;
    }
    // Cars take the seats in the order given. Each is marked as waiting for transfer first, the
    // state a car has once it is parked in a lot, and then 60 frames give them a second to get on.
    void Load(const std::vector<CarStatus>& statuses) {
        for (CarStatus s : statuses) {
            CarItem* car = Car(1000, s);
            car->IsWaitingForTransfer = true;
            trailer->GetOnTruck(car);
        }
        Frames(60);
    }
    // Seats still holding a car.
    int Seated() const {
        int n = 0;
        for (int i = 0; i < trailer->MaxCapacity; ++i)
            n += trailer->GetCarOnSeat(i) != nullptr ? 1 : 0;
        return n;
    }

    Destroyer* crusher = nullptr;
    DestroyerTrigger* zone = nullptr;
    engine::BoxCollider* truckCollider = nullptr;
    TruckTrailer* trailer = nullptr;
};

// Only dirty cars are accepted here, so three of the four come off and the clean one in seat 1
// must be passed over without holding up those behind it.
TEST_F(DestroyerTriggerTest, AStillTruckGivesOffOneAcceptedCarEvery0_3Seconds) {
    Load({CarStatus::Dirty, CarStatus::Clean, CarStatus::Dirty, CarStatus::Dirty});
    ASSERT_EQ(Seated(), 4);
    // The trigger is called by hand, so the test doesn't depend on moving the truck into the zone.
    zone->OnTriggerEnter(*truckCollider);
    ASSERT_EQ(zone->truckTrailer.Get(), trailer);

    // Unload times: the first on the first still frame, then one each time more than 0.3 s have passed.
    std::vector<double> unloads;
    int seated = Seated();
    const double start = runtime->clock().Time();
    // The third car is due at about 0.6 s. The loop runs for 2 s, so a wrongly accepted fourth
    // would be noticed.
    for (int f = 0; f < 120; ++f) {
        Frames(1);
        // At most one entry is made per frame, so two cars coming off together would leave the
        // list short of three.
        if (Seated() < seated) {
            unloads.push_back(runtime->clock().Time() - start);
            seated = Seated();
        }
    }
    ASSERT_EQ(unloads.size(), 3u);
    EXPECT_LT(unloads[0], 0.02);
    EXPECT_NEAR(unloads[1] - unloads[0], 0.3, 0.02);
    EXPECT_NEAR(unloads[2] - unloads[1], 0.3, 0.02);
    // The washed car stays on the trailer; the three dirty ones went into the crusher.
    ASSERT_EQ(Seated(), 1);
    EXPECT_EQ(trailer->GetCarOnSeat(1)->carStatus, CarStatus::Clean);
    // All three are still inside, since not even the first has had its 5 s under the press.
    EXPECT_EQ(crusher->CarsInside(), 3);
}

TEST_F(DestroyerTriggerTest, NothingComesOffWhileTheStickIsDraggedOrAfterTheTruckLeft) {
    Load({CarStatus::Dirty, CarStatus::Dirty});
    zone->OnTriggerEnter(*truckCollider);
    // The stick is held for 1.5 s, time enough for both cars at 0.3 s each if dragging didn't
    // block the unloading.
    Hold({0, 1});
    Frames(90);
    EXPECT_EQ(Seated(), 2);
    LetGo();
    // Two frames after letting go the first car is off, but the second is not yet due. The truck
    // leaves in that gap, and the second car must then stay for good.
    Frames(2);
    EXPECT_EQ(Seated(), 1);

    zone->OnTriggerExit(*truckCollider);
    EXPECT_FALSE(zone->isTruckTriggering);
    Frames(90);
    EXPECT_EQ(Seated(), 1);
}

// The crusher is subject to the building state only through the BuildingName added here; the other
// tests leave it out and the crusher takes cars at once.
TEST_F(DestroyerTriggerTest, AnUnbuiltCrusherTakesNothing) {
    auto* name = crusher->gameObject().AddComponent<game::BuildingName>();
    name->mBuildingName = game::BuildingNames::DestroyerFactory;
    name->mBuildType = game::BuildingTypes::Factory;
    // The state is stored under this name, so the test makes sure that the name matches the key it
    // sets below.
    ASSERT_EQ(name->GetBuildingName(), "DestroyerFactory1");
    Load({CarStatus::Dirty});
    zone->OnTriggerEnter(*truckCollider);
    Frames(60);
    EXPECT_EQ(Seated(), 1);
    game::GameData::SetBuildingData("DestroyerFactory1", game::BuildingStatus::Builded, false);
    // The truck has been in the zone all along and doesn't enter again; the finished building
    // alone must set the unloading going.
    Frames(20);
    EXPECT_EQ(Seated(), 0);
}

}  // namespace
