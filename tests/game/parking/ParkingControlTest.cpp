// The site's lots: room counted with cars on their way, spaces bought while playing, unloading the truck in
// a lot's zone one accepted car at a time while the truck stands still, a waiting car leaving its lot's
// record when the truck takes it, sales, and the lot records across a restart, bad ones included.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "game/cars/CarItem.h"
#include "game/core/GameData.h"
#include "game/core/PrefKeys.h"
#include "game/currency/Money.h"
#include "game/parking/ParkingControl.h"
#include "game/parking/ParkingTrigger.h"
#include "game/tasks/LearningType.h"
#include "game/vehicles/JoystickControl.h"
#include "tests/game/parking/ParkingFixture.h"

namespace {

using game::CarItem;
using game::CarStatus;
using game::ParkingControl;
using Strings = std::vector<std::string>;

// Plays the lots in the loaded game scene and compares two views of each lot: its live counters
// and the JSON text stored in Prefs under the lot's key. Spaces have to be bought before a lot is
// looked up and filled, since its capacity follows from them. Cars then park at once through
// PlaceParked, or drive in over some frames, during which they hold a space without being counted
// as parked. Trigger callbacks are called by hand with the trailer's collider, so MakeTrailer has
// to run first. After Restart the lots and cars are new objects and must be looked up again.
class ParkingControlTest : public testsupport::ParkingFixture {
  protected:
    int MoneyOnTheGround() const {
        // Adds up whatever money lies in the scene, the starting pile included, so tests take a
        // reading before a sale and compare the difference.
        int sum = 0;
        for (const game::Money* m : runtime->FindObjectsOfType<game::Money>())
            sum += m->money;
        return sum;
    }
};

TEST_F(ParkingControlTest, RoomCountsCarsDrivingInAndABoughtSpaceAddsItAtOnce) {
    // Spaces puts the building itself before its spaces, so five names are bought here for four
    // spaces.
    Buy(Spaces("Sold1", "ParkingIn", 4));
    ParkingControl* lot = Lot("Sold1ParkingIn");
    ASSERT_NE(lot, nullptr);
    EXPECT_EQ(lot->MaxCapacity, 4);
    // Three parked cars and one on its way fill the four spaces: 4 - 3 - 1 leaves 0 empty,
    // although CurrentCount is still 3.
    for (const char* m : {"Flora-8-blue", "Pico-2-green", "Flora-8-red"})
        ASSERT_TRUE(lot->PlaceParked(Car(m, CarStatus::Clean)));
    CarItem* driving = Car("Tumble-4-yellow", CarStatus::Clean);
    // Starting far off keeps the car on the road while the counts below are read.
    driving->transform().SetPosition({40, 0, -30});
    lot->EnterTheParking(driving);
    EXPECT_EQ(lot->CurrentCount, 3);
    EXPECT_EQ(lot->GetEmptyCount(), 0);
    EXPECT_EQ(lot->GetEmptyStopPoint(), nullptr) << "the driving car holds its space";

    // No car has moved on yet, so the new space is the one free: 5 - 3 parked - 1 driving = 1.
    Buy({"Sold1.ParkingIn5"});
    EXPECT_EQ(lot->MaxCapacity, 5);
    EXPECT_EQ(lot->GetEmptyCount(), 1);

    // On arrival the car moves from the moving count to the parked count, 1 and 3 becoming 0 and
    // 4, so its space is neither freed nor held twice.
    Frames(180);
    EXPECT_EQ(lot->CurrentCount, 4);
    EXPECT_EQ(lot->tempMovingCount, 0);
    EXPECT_EQ(driving->currentParkingTrigger.Get(), lot);
    EXPECT_FALSE(driving->IsWaitingForTransfer) << "an in-lot's cars wait for the stations";
}

TEST_F(ParkingControlTest, ACarDestroyedOnItsWayInGivesItsSpaceBack) {
    // With a single space, the one car on its way is enough to fill the lot.
    Buy(Spaces("Sold1", "ParkingIn", 1));
    ParkingControl* lot = Lot("Sold1ParkingIn");
    CarItem* car = Car("Flora-8-blue", CarStatus::Clean);
    car->transform().SetPosition({60, 0, -30});
    lot->EnterTheParking(car);
    EXPECT_EQ(lot->GetEmptyCount(), 0);
    // The car is destroyed before it arrives, so no arrival can settle the moving count; a space
    // still held afterwards would be lost to the lot for good.
    runtime->Destroy(&car->gameObject());
    Frames(2);
    EXPECT_EQ(lot->GetEmptyCount(), 1);
}

TEST_F(ParkingControlTest, UnloadsOneAcceptedCarEveryIntervalWhileTheTruckStandsStill) {
    Buy(Spaces("WashFactory1", "ParkingIn", 3));
    ParkingControl* lot = Lot("WashFactory1ParkingIn");
    auto* zone =
        runtime->FindByPath("WashFactory1ParkingIn/ParkingTrigger")->GetComponent<game::ParkingTrigger>();
    ASSERT_NE(zone, nullptr);
    game::TruckTrailer* trailer = MakeTrailer(zone->transform().Position() + engine::Vec3(0, 0, -6));
    // Three dirty cars match the three spaces, and the clean one is loaded first, so unloading has
    // to pass over seat 0 rather than stop at it.
    for (auto [model, status] : {std::pair{"Flora-8-blue", CarStatus::Clean},
                                 {"Pico-2-green", CarStatus::Dirty},
                                 {"Flora-8-red", CarStatus::Dirty},
                                 {"Tumble-4-yellow", CarStatus::Dirty}})
        Load(*trailer, Car(model, status));
    ASSERT_EQ(trailer->CurrentCount, 4);

    zone->OnTriggerEnter(*trailerCollider);
    // The clean car stays aboard; the dirty ones come off one every 0.3 s (the first once 0.3 s of play
    // have gone by since the last unload).
    std::vector<double> offAt;
    // Read after the enter call, so a car taken off inside that call would not be recorded and the
    // count of three would fail.
    int aboard = trailer->CurrentCount;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        // One time is noted per frame with a drop. Two cars leaving in the same frame would give a
        // single entry, so the size check also proves they come off one by one.
        if (trailer->CurrentCount < aboard) {
            offAt.push_back(runtime->clock().Time());
            aboard = trailer->CurrentCount;
        }
    }
    ASSERT_EQ(offAt.size(), 3u);
    // Times are sampled once per frame, so a gap can miss 0.3 s by a little.
    EXPECT_NEAR(offAt[1] - offAt[0], 0.3, 0.05);
    EXPECT_NEAR(offAt[2] - offAt[1], 0.3, 0.05);
    EXPECT_EQ(trailer->GetCarOnSeat(0)->Name(), "Flora-8-blue");
    // Cars that are off the truck still have to drive to their spaces before CurrentCount includes
    // them.
    Frames(180);
    EXPECT_EQ(lot->CurrentCount, 3);
    EXPECT_EQ(lot->GetEmptyCount(), 0) << "the lot is full";
}

TEST_F(ParkingControlTest, DraggingTheJoystickStopsTheUnloading) {
    Buy(Spaces("WashFactory1", "ParkingIn", 3));
    ParkingControl* lot = Lot("WashFactory1ParkingIn");
    auto* zone =
        runtime->FindByPath("WashFactory1ParkingIn/ParkingTrigger")->GetComponent<game::ParkingTrigger>();
    game::TruckTrailer* trailer = MakeTrailer(zone->transform().Position() + engine::Vec3(0, 0, -6));
    Load(*trailer, Car("Pico-2-green"));
    Load(*trailer, Car("Flora-8-red"));
    game::JoystickControl* joystick = zone->joystickControl.Get();
    ASSERT_NE(joystick, nullptr);
    // Set before the truck enters, so the unloading is held back from its first frame.
    joystick->IsTouching = true;
    zone->OnTriggerEnter(*trailerCollider);
    Frames(90);
    EXPECT_EQ(trailer->CurrentCount, 2) << "nothing comes off while the player steers";
    joystick->IsTouching = false;
    // Long enough for at least one car to come off; whether one or both do is left open.
    Frames(30);
    EXPECT_LT(trailer->CurrentCount, 2);
    zone->OnTriggerExit(*trailerCollider);
    // The number still aboard depends on timing, so it is kept and the later checks are made
    // against it.
    const int left = trailer->CurrentCount;
    Frames(90);
    EXPECT_EQ(trailer->CurrentCount, left) << "the truck has left the zone";
    // Cars already off the truck finish their drive after it has left the zone: with one left
    // aboard, one is parked; with none left, two are.
    Frames(120);
    EXPECT_EQ(lot->CurrentCount, 2 - left);
}

TEST_F(ParkingControlTest, ATruckTouchTakesAWaitingCarOutOfItsLotsRecord) {
    Buy(Spaces("JunkYard1", "ParkingOut", 2));
    ParkingControl* lot = Lot("JunkYard1ParkingOut");
    CarItem* first = Car("Flora-8-blue");
    CarItem* second = Car("Pico-2-green");
    ASSERT_TRUE(lot->PlaceParked(first));
    ASSERT_TRUE(lot->PlaceParked(second));
    EXPECT_TRUE(first->IsWaitingForTransfer) << "an out-lot's cars wait for the truck";
    game::TruckTrailer* trailer = MakeTrailer(first->transform().Position());
    // The touch is reported to the car, not to the lot, and the lot's count and record have to
    // follow within this call, as no frame runs before the checks.
    first->OnTriggerEnter(*trailerCollider);
    EXPECT_TRUE(first->IsInTruck);
    EXPECT_EQ(first->currentParkingTrigger.Get(), nullptr);
    EXPECT_EQ(lot->CurrentCount, 1);
    EXPECT_EQ(trailer->GetCarOnSeat(0), first);
    // The remaining car keeps space 2 in the record instead of moving up to 1. Status 0 is the
    // Dirty that Car gives by default, and the price is read from the car because the test does
    // not fix it.
    EXPECT_EQ(
        engine::Prefs::GetString("JunkYard1ParkingOut"),
        R"({"id":"JunkYard1ParkingOut","CarData":[{"carName":"Pico-2-green","carStatus":0,"stickerName":"",)"
        R"("price":)" +
            std::to_string(second->price) + R"(,"space":2}]})");
}

TEST_F(ParkingControlTest, TheOldestCarLeavesForAStation) {
    Buy(Spaces("WashFactory1", "ParkingIn", 2));
    ParkingControl* lot = Lot("WashFactory1ParkingIn");
    engine::GameObject* station = runtime->CreateObject("Station");
    station->transform().SetPosition({-30, 0, -12});
    runtime->CreateObject("Path0", station);
    auto* route = station->AddComponent<game::CarPath>();
    // Awake is called by hand once the Path0 child exists and before the route is given to the
    // lot.
    route->Awake();
    ASSERT_TRUE(lot->PlaceParked(Car("Flora-8-blue")));
    CarItem* second = Car("Pico-2-green");
    ASSERT_TRUE(lot->PlaceParked(second));
    std::vector<std::string> arrived;
    lot->LeaveTheParking(route, [&](CarItem* car) {
        arrived.push_back(car->Name());
        EXPECT_TRUE(car->IsInTruck && car->IsWaitingForTransfer) << "truck touches leave it alone";
    });
    // The leaving car is no longer parked but still holds its space: 2 - 1 parked - 1 leaving = 0
    // empty.
    EXPECT_EQ(lot->CurrentCount, 1);
    EXPECT_EQ(lot->GetEmptyCount(), 0) << "counted until it has arrived";
    // The record drops the car as soon as it sets off, so a restart during the drive would bring
    // back the second car alone.
    EXPECT_EQ(
        engine::Prefs::GetString("WashFactory1ParkingIn"),
        R"({"id":"WashFactory1ParkingIn","CarData":[{"carName":"Pico-2-green","carStatus":0,"stickerName":"",)"
        R"("price":)" +
            std::to_string(second->price) + R"(,"space":2}]})");
    Frames(120);
    EXPECT_EQ(arrived, Strings{"Flora-8-blue"});
    EXPECT_EQ(lot->GetEmptyCount(), 1);
    // A null callback is allowed. This call takes the last parked car, so the next one finds none
    // and must not call back, even though that car is still on its way.
    lot->LeaveTheParking(route, nullptr);
    lot->LeaveTheParking(route, [&](CarItem*) { ADD_FAILURE() << "no car was left to leave"; });
    Frames(120);
    EXPECT_EQ(lot->GetEmptyCount(), 2);
}

TEST_F(ParkingControlTest, ASalePaysThePriceOnceAndTheTutorialSaleAFixedSum) {
    Buy(Spaces("Sold1", "ParkingIn", 2));
    ParkingControl* lot = Lot("Sold1ParkingIn");
    engine::GameObject* exit = runtime->CreateObject("Exit");
    exit->transform().SetPosition({60, 0, -20});
    auto* exitRoute = exit->AddComponent<game::CarPath>();
    runtime->CreateObject("Path0", exit);
    exitRoute->Awake();

    CarItem* car = Car("Vesper-9-black", CarStatus::Painted);
    ASSERT_TRUE(lot->PlaceParked(car));
    // Read before the sale, because the car is destroyed at the end of its drive.
    const int price = car->GetCarPrice();
    const int before = MoneyOnTheGround();  // the starting pile
    // The Ref reads as null once the car is destroyed, where the plain pointer would dangle.
    const engine::Ref<CarItem> sold(car);
    lot->SoldTheCar(car, exitRoute, true);
    lot->SoldTheCar(car, exitRoute, true);  // not parked any more: nothing more
    // The price is paid within the call, before any frame runs, and the second call adds nothing
    // to it.
    EXPECT_EQ(MoneyOnTheGround() - before, price);
    Frames(40);
    // The extra is an integer quarter: a price of 130 would bring 32 more, 162 in all.
    EXPECT_EQ(MoneyOnTheGround() - before, price + price / 4)
        << "the big buyer's quarter comes half a second later";
    Frames(200);
    EXPECT_EQ(sold.Get(), nullptr) << "the sold car is gone at the end of its drive";
    EXPECT_EQ(lot->CurrentCount, 0);
    // Adds up the amounts reported under "Sell"; two calls for the same car must still count as
    // one sale.
    int sells = 0;
    for (const auto& [name, amount] : tasks)
        sells += name == "Sell" ? amount : 0;
    EXPECT_EQ(sells, 1);

    // The first sale's money may still be lying there, so the tutorial sale needs its own starting
    // figure.
    const int beforeTutorial = MoneyOnTheGround();
    // Set after the ordinary sale, which would otherwise be paid as a tutorial one. The sum then
    // no longer depends on the car's price.
    engine::Prefs::SetInt(game::PrefKeys::LearningType, static_cast<int>(game::LearningType::GoToSold));
    CarItem* tutorial = Car("Titan-8-black", CarStatus::Sticked, "Ice");
    ASSERT_TRUE(lot->PlaceParked(tutorial));
    lot->SoldTheCar(tutorial, exitRoute, false);
    EXPECT_EQ(MoneyOnTheGround() - beforeTutorial, ParkingControl::TutorialSalePrice);
}

TEST_F(ParkingControlTest, LotsKeepTheirCarsAcrossARestart) {
    Buy(Spaces("WashFactory1", "ParkingOut", 3));
    Buy(Spaces("StickerFactory1", "ParkingIn", 2));
    ParkingControl* out = Lot("WashFactory1ParkingOut");
    ASSERT_TRUE(out->PlaceParked(Car("Otter-6-teal", CarStatus::Clean)));
    ASSERT_TRUE(out->PlaceParked(Car("Saber-1-red", CarStatus::Sticked, "Wave")));
    ASSERT_TRUE(out->PlaceParked(Car("Flora-8-red", CarStatus::Painted)));
    ASSERT_TRUE(Lot("StickerFactory1ParkingIn")->PlaceParked(Car("Pico-2-green", CarStatus::Painted)));

    Restart();
    // The lot and car pointers from before the restart must not be used any more.
    out = Lot("WashFactory1ParkingOut");
    ASSERT_NE(out, nullptr);
    // ParkedNames gives model, status and, if there is one, the sticker, in the lot's arrival
    // order.
    EXPECT_EQ(ParkedNames(*out),
              (Strings{"Otter-6-teal:Clean", "Saber-1-red:Sticked:Wave", "Flora-8-red:Painted"}));
    const std::vector<CarItem*> cars = out->ParkedCars();
    for (size_t i = 0; i < cars.size(); ++i) {
        EXPECT_TRUE(cars[i]->IsWaitingForTransfer) << i;
        EXPECT_EQ(cars[i]->currentParkingTrigger.Get(), out);
        // Spaces are numbered from 1 and the list from 0, so the car at index 0 stands in
        // ParkingOut1.
        EXPECT_EQ(out->SpaceOf(cars[i])->Name(), "WashFactory1.ParkingOut" + std::to_string(i + 1));
    }
    EXPECT_EQ(out->GetEmptyCount(), 0);
    ParkingControl* in = Lot("StickerFactory1ParkingIn");
    EXPECT_EQ(ParkedNames(*in), Strings{"Pico-2-green:Painted"});
    EXPECT_FALSE(in->ParkedCars().front()->IsWaitingForTransfer);
}

// The truck takes the car of the first space; the next car parks there, so the lot's arrival order is no
// longer its space order. Each car comes back in its own space.
TEST_F(ParkingControlTest, EachCarComesBackInItsOwnSpace) {
    Buy(Spaces("JunkYard1", "ParkingOut", 3));
    ParkingControl* lot = Lot("JunkYard1ParkingOut");
    CarItem* first = Car("Pico-2-green");
    ASSERT_TRUE(lot->PlaceParked(first));
    ASSERT_TRUE(lot->PlaceParked(Car("Flora-8-red")));
    ASSERT_TRUE(lot->PlaceParked(Car("Tumble-4-yellow")));
    // RemoveOnly frees the space but leaves the car in the scene, so the test destroys it
    // separately.
    lot->RemoveOnly(first);
    runtime->Destroy(&first->gameObject());
    Frames(1);
    ASSERT_TRUE(lot->PlaceParked(Car("Flora-8-blue")));
    // Pairs each car with its space in arrival order, so one comparison checks both.
    const auto where = [](ParkingControl& l) {
        Strings out;
        for (CarItem* car : l.ParkedCars())
            out.push_back(car->Name() + "@" + l.SpaceOf(car)->Name());
        return out;
    };
    const Strings before{"Flora-8-red@JunkYard1.ParkingOut2", "Tumble-4-yellow@JunkYard1.ParkingOut3",
                         "Flora-8-blue@JunkYard1.ParkingOut1"};
    ASSERT_EQ(where(*lot), before);

    Restart();
    lot = Lot("JunkYard1ParkingOut");
    ASSERT_NE(lot, nullptr);
    // Filling the spaces from the first one up would put Flora-8-red in ParkingOut1 and fail here.
    EXPECT_EQ(where(*lot), before) << "in their spaces, in their arrival order";
}

TEST_F(ParkingControlTest, BadRecordsLoseOnlyTheirBadEntriesAndStayUntilTheLotChanges) {
    Buy(Spaces("PaintedFactory1", "ParkingIn", 2));
    Buy(Spaces("PaintedFactory1", "ParkingOut", 3));
    // None of the entries names a space, so the good ones take the free spaces in turn:
    // Otter-6-teal the first, Flora-8-red the second. The bare 17 is not an object at all, and the
    // last entry has no stickerName.
    const std::string unknown =
        R"({"id":"PaintedFactory1ParkingIn","CarData":[{"carName":"Gone-1","carStatus":2,"stickerName":""},)"
        R"({"carName":"Otter-6-teal","carStatus":2,"stickerName":""},{"carName":"Pico-2-green","carStatus":77,"stickerName":""},)"
        R"({"carName":"Flora-8-red","carStatus":2,"stickerName":""},{"carName":"Saber-1-red","carStatus":2,"stickerName":""},)"
        R"(17,{"carName":"Tumble-4-yellow","carStatus":2}]})";
    // Cut off in the middle of an entry, so the text as a whole does not parse and no car can be
    // read from it.
    const std::string broken = R"({"id":"PaintedFactory1ParkingOut","CarData":[{"carName":)";
    // Written straight to the store. No car is parked or removed between here and the restart, so
    // the running lots do not write over it.
    engine::Prefs::SetString("PaintedFactory1ParkingIn", unknown);
    engine::Prefs::SetString("PaintedFactory1ParkingOut", broken);

    Restart();
    ParkingControl* in = Lot("PaintedFactory1ParkingIn");
    ParkingControl* out = Lot("PaintedFactory1ParkingOut");
    // The unknown model and the bad status are skipped, the two spaces filled in order, the rest left over.
    EXPECT_EQ(ParkedNames(*in), (Strings{"Otter-6-teal:Clean", "Flora-8-red:Clean"}));
    EXPECT_TRUE(engine::Log::Contains("('Gone-1') is not restored: the catalogue has no such model"));
    EXPECT_TRUE(engine::Log::Contains("('Saber-1-red') is not restored: no free space left"));
    EXPECT_TRUE(out->ParkedCars().empty());
    EXPECT_EQ(engine::Prefs::GetString("PaintedFactory1ParkingIn"), unknown)
        << "nothing is rewritten on a load";
    EXPECT_EQ(engine::Prefs::GetString("PaintedFactory1ParkingOut"), broken);
    EXPECT_EQ(engine::Prefs::GetString(game::PrefKeys::CorruptRecord("PaintedFactory1ParkingOut")), broken)
        << "the text that does not parse is kept aside";

    // Other lots and other progress are untouched, and the first change writes the lot as it is.
    EXPECT_EQ(game::GameData::GetBuildingData("PaintedFactory1.ParkingIn2"), game::BuildingStatus::Builded);
    // Removing Otter-6-teal is the first change, and it replaces the old text: the skipped entries
    // go, and Flora-8-red is written with the price and the space 2 that its old entry lacked.
    in->RemoveOnly(in->ParkedCars().front());
    EXPECT_EQ(engine::Prefs::GetString("PaintedFactory1ParkingIn"),
              R"({"id":"PaintedFactory1ParkingIn","CarData":[{"carName":"Flora-8-red","carStatus":2,)"
              R"("stickerName":"","price":)" +
                  std::to_string(in->ParkedCars().front()->price) + R"(,"space":2}]})");
}

}  // namespace
