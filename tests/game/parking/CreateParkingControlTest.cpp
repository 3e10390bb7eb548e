// The factory-car lot on its own: room while cars drive in, the count-changed event a held finished car waits
// for, and its cars across a restart, with records that cannot all be restored.

#include "game/parking/CreateParkingControl.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/Console.h"
#include "engine/automation/ConsoleInput.h"
#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "game/core/PrefKeys.h"
#include "game/parking/CarsCommand.h"
#include "tests/game/parking/ParkingFixture.h"
#include "tests/game/sales/FactoryCarShopFixture.h"

namespace {

using game::CreatedCar;
using game::CreateParkingControl;
using salestest::FactoryShop;
using Strings = std::vector<std::string>;

// The tests build a shop with MakeShop, drive or park cars into its lot, and compare the lot's
// live state with the text stored under Sold2ParkingIn. A restart keeps that store but replaces
// the scene, so pointers to cars and lots from before it must not be used afterwards.
class CreateParkingControlTest : public salestest::FactoryCarShopFixture {
  protected:
    // Gives "car@space" for each parked car in the lot's own order, so one comparison checks both
    // the order and the spaces. A car without a space shows as "?".
    static Strings Where(CreateParkingControl& lot) {
        Strings out;
        for (CreatedCar* car : lot.ParkedCars()) {
            const engine::GameObject* space = lot.SpaceOf(car);
            out.push_back(car->Name() + "@" + (space ? space->Name() : std::string("?")));
        }
        return out;
    }
    /// Restarts the game on the same store and builds the same shop again.
    FactoryShop Restart(int spaces, int bought) {
        // The store outlives the relaunch and the scene does not, so the shop has to be built
        // again before its lot can load the stored cars.
        Relaunch(engine::Date{2026, 3, 15});
        FactoryShop s = MakeShop(spaces, bought, 0);
        Frames(12);  // past the lot's delayed load
        return s;
    }
};

TEST_F(CreateParkingControlTest, CarsDrivingInTakeRoomAndOneDestroyedOnTheWayGivesItsSpaceBack) {
    // Four spaces stand there and two are bought. Capacity counts the bought ones, hence the 2
    // below.
    FactoryShop s = MakeShop(4, 2, 0);
    Frames(12);
    EXPECT_EQ(s.lot->MaxCapacity, 2);
    CreatedCar* first = NewCar("First");
    CreatedCar* second = NewCar("Second");
    // A successful call starts the drive and reserves a space at once, in order: First gets space
    // 1 and Second space 2.
    ASSERT_TRUE(s.sell->ParkingToSold(first));
    EXPECT_FALSE(s.sell->ParkingToSold(first)) << "a car already driving in is not taken twice";
    ASSERT_TRUE(s.sell->ParkingToSold(second));
    EXPECT_EQ(s.lot->GetEmptyCount(), 0) << "both cars on their way hold their spaces";
    EXPECT_FALSE(s.sell->ParkingToSold(NewCar("Third")));
    EXPECT_EQ(s.lot->SpaceOf(first)->Name(), "Sold2.ParkingIn1");
    EXPECT_EQ(s.lot->SpaceOf(second)->Name(), "Sold2.ParkingIn2");

    // Destroyed before it arrives, the car must give up its reservation: of two spaces one is
    // still held by First, which leaves room for 1.
    runtime->Destroy(&second->gameObject());
    Frames(2);
    EXPECT_EQ(s.lot->GetEmptyCount(), 1);
    // First is stored before the wait for its arrival, so a game that ends during the drive does
    // not lose it. Spaces are numbered from 1 in the record, and the price is read from the car
    // because the test does not set it.
    EXPECT_EQ(engine::Prefs::GetString("Sold2ParkingIn"),
              R"({"id":"Sold2ParkingIn","CarData":[{"carName":"First","space":1,"price":)" +
                  std::to_string(first->GetCarPrice()) + "}]}");
    // CurrentCount follows the cars that have arrived, while GetEmptyCount also subtracts those
    // still driving.
    ASSERT_TRUE(RunUntil([&] { return s.lot->CurrentCount == 1; }, 5));
    EXPECT_EQ(first->currentParkingTrigger.Get(), s.lot);
    EXPECT_FALSE(first->IsMoving);

    // Buying a third space makes room at once.
    game::GameData::SetBuildingData("Sold2.ParkingIn3", game::BuildingStatus::Builded, false);
    // No frame runs between this event and the checks, so the lot has to recount its spaces inside
    // the event. With 3 bought and First parked, 2 are left.
    game::GameData::OnBuildingStatusChange.Raise();
    EXPECT_EQ(s.lot->MaxCapacity, 3);
    EXPECT_EQ(s.lot->GetEmptyCount(), 2);
}

// A finished car the last belt holds for want of room is offered again on every count change; the lot raises
// it whenever room may have come: a car arrived, left, was taken, was sold, or a space was bought.
TEST_F(CreateParkingControlTest, EveryArrivalDepartureAndSaleAnnouncesTheLotsRoom) {
    // With one space bought, each arrival fills the lot and each departure empties it, so the
    // expected room switches between 0 and 1 until the second space is bought.
    FactoryShop s = MakeShop(3, 1, 0);
    Frames(12);
    std::vector<int> heard;  // the lot's room at each announcement
    // The room is read inside the callback, so the lot must have updated its count before it
    // raises the event. The connection is kept in a variable to last as long as the steps do.
    const engine::Connection listen =
        s.lot->OnStorageCountChange.Connect([&] { heard.push_back(s.lot->GetEmptyCount()); });
    game::CarPath* exit = Route(s.root, "ToStation", {{0, 0, -30}});

    struct Step {
        const char* what;
        std::function<void()> act;
        int room;  // what the listener hears (once or more)
    };
    // The steps share one lot and depend on their order: each starts with the room the step before
    // it left. The sale, for example, needs the car parked by the first step, and the last step
    // needs the empty space left by the car that was taken.
    const std::vector<Step> steps{
        {"a car arrives", [&] { ParkCar(s); }, 0},
        {"the sale", [&] { s.sell->SellCar(s.lot->ParkedCars().front(), false); }, 1},
        {"a car arrives again", [&] { ParkCar(s); }, 0},
        {"it leaves for a station",
         [&] {
             // The car is sent down the exit route, and five seconds give it time to drive off.
             // Announcements made during the drive are recorded too and must also report room for
             // 1.
             s.lot->LeaveTheParking(exit, [](CreatedCar*) {});
             Seconds(5);
         },
         1},
        {"a car is taken",
         [&] {
             CreatedCar* car = ParkCar(s);
             // Parking the car has just announced a room of 0. That is dropped, because this step
             // expects 1 from the removal alone.
             heard.clear();
             s.lot->RemoveOnly(car);
         },
         1},
        {"a space is bought",
         [&] {
             game::GameData::SetBuildingData("Sold2.ParkingIn2", game::BuildingStatus::Builded, false);
             game::GameData::OnBuildingStatusChange.Raise();
         },
         2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        heard.clear();
        step.act();
        ASSERT_FALSE(heard.empty());
        // Several announcements in one step are allowed, but each must carry the final room. A
        // single early one with the old count fails the step.
        for (const int room : heard)
            EXPECT_EQ(room, step.room);
    }
}

// Without a road the sold car ends its drive where it stands; it has still left its space.
TEST_F(CreateParkingControlTest, AHeldCarIsTakenOnTheAnnouncementThatFollowsASale) {
    // Both rounds expect the same result, so freeing the space must not depend on the sold car
    // having a road to drive away on.
    for (const bool road : {true, false}) {
        SCOPED_TRACE(road ? "with the road" : "without a road");
        FactoryShop s = MakeShop(1, 1, 0);
        if (!road) s.sell->moveOutPath = nullptr;
        Frames(12);
        ParkCar(s, "Parked");
        // The reference is shared with the callback below, which empties it once the lot accepts
        // the car. An empty reference therefore means the car was taken.
        engine::Ref<CreatedCar> held(NewCar("Held"));
        ASSERT_FALSE(s.sell->ParkingToSold(held.Get()));
        // What the last belt does with the car it holds.
        const engine::Connection retry = s.lot->OnStorageCountChange.Connect([&] {
            // The reference is tested first because the event can be raised again after the car
            // was accepted, and there is then nothing left to offer.
            if (held && s.sell->ParkingToSold(held.Get())) held = {};
        });
        // No frame runs between the sale and the next check, so the space must be free, and the
        // announcement made, before SellCar returns.
        ASSERT_TRUE(s.sell->SellCar(s.lot->ParkedCars().front(), false));
        EXPECT_FALSE(held) << "taken at once";
        // The sold car has left the count by now, so a count of 1 means the held car has finished
        // its drive.
        ASSERT_TRUE(RunUntil([&] { return s.lot->CurrentCount == 1; }, 5));
        EXPECT_EQ(Where(*s.lot), Strings{"Held@Sold2.ParkingIn1"});
        // The next round builds a shop with the same record key. Without removing this shop and
        // then its record, the new lot would load the car stored here and start full.
        runtime->Destroy(s.root);
        Frames(1);
        engine::Prefs::DeleteKey("Sold2ParkingIn");
    }
}

TEST_F(CreateParkingControlTest, CarsComeBackFinishedInTheirOwnSpacesAfterARestart) {
    UseStandInBody();
    FactoryShop s = MakeShop(4, 4, 0);
    Frames(12);
    CreatedCar* first = ParkCar(s, "Hadar");
    ParkCar(s, "Hadar");
    ParkCar(s, "Hadar");
    // Taking out the first car frees space 1 and leaves the cars of spaces 2 and 3 at the front of
    // the list. The next car goes into space 1 but to the end of the list, hence the order 2, 3,
    // 1.
    s.lot->RemoveOnly(first);
    runtime->Destroy(&first->gameObject());
    Frames(1);
    ParkCar(s, "Hadar");                           // into the first space, now free
    ASSERT_TRUE(s.sell->ParkingToSold(NewCar()));  // still driving when the game ends
    const Strings before{"Hadar@Sold2.ParkingIn2", "Hadar@Sold2.ParkingIn3", "Hadar@Sold2.ParkingIn1"};
    ASSERT_EQ(Where(*s.lot), before);
    // Prices are copied as plain numbers because the cars themselves are gone after the restart.
    std::vector<int> prices;
    for (CreatedCar* car : s.lot->ParkedCars())
        prices.push_back(car->GetCarPrice());
    // Read after the fourth car set off, so the text already includes it with the space it was
    // heading for.
    const std::string record = engine::Prefs::GetString("Sold2ParkingIn");

    // The restarted lot must show four cars where three were parked: the one still on the road is
    // placed straight into space 4.
    s = Restart(4, 4);
    EXPECT_EQ(Where(*s.lot), (Strings{"Hadar@Sold2.ParkingIn2", "Hadar@Sold2.ParkingIn3",
                                      "Hadar@Sold2.ParkingIn1", "Hadar@Sold2.ParkingIn4"}))
        << "in their spaces and their order; the car on its way is parked where it was going";
    for (CreatedCar* car : s.lot->ParkedCars()) {
        EXPECT_EQ(car->mCarStatus, game::CreatedCarStatus::Done);
        EXPECT_EQ(car->currentParkingTrigger.Get(), s.lot);
        EXPECT_FALSE(car->IsMoving);
    }
    EXPECT_EQ(s.lot->GetEmptyCount(), 0);
    std::vector<int> pricesAfter;
    for (CreatedCar* car : s.lot->ParkedCars())
        pricesAfter.push_back(car->GetCarPrice());
    // The list from before has three prices, since the fourth car was not parked yet. The cars
    // come back in the same order, so cutting off the last price leaves the three that match.
    pricesAfter.resize(prices.size());
    EXPECT_EQ(pricesAfter, prices) << "each car sells for the price it had";
    EXPECT_EQ(engine::Prefs::GetString("Sold2ParkingIn"), record) << "a load writes nothing";
}

TEST_F(CreateParkingControlTest, BadRecordsLoseOnlyWhatCannotBeRestored) {
    struct Case {
        const char* what;
        std::string record;
        bool standIn;     // the body resource is there
        Strings parked;   // after the restart, in a lot of two bought spaces
        std::string log;  // what is logged
        bool keptAside;   // the text is kept under the corrupt-record key
    };
    // In the first case the first car claims space 2, the second names none and takes free space
    // 1, and the third finds both bought spaces used. In the second case spaces 9 and -1 do not
    // exist, so both cars take whatever is free. Two cars fill that lot, yet a 'Hadar' without
    // room is still logged, so at least one of the two malformed entries is read as a Hadar as
    // well. The price of 9000 is reported, but its car is still parked.
    const std::vector<Case> cases{
        {"more cars than spaces",
         R"({"id":"Sold2ParkingIn","CarData":[{"carName":"Hadar","space":2},{"carName":"Hadar"},{"carName":"Hadar"}]})",
         true,
         {"Hadar@Sold2.ParkingIn2", "Hadar@Sold2.ParkingIn1"},
         "stored car 3 ('Hadar') is not restored: no free space left",
         false},
        {"entries of the wrong kind and spaces that are gone",
         R"({"id":"Sold2ParkingIn","CarData":[17,{"carName":"Hadar","space":9},{"carName":4},{"carName":"Hadar","space":-1}]})",
         true,
         {"Hadar@Sold2.ParkingIn1", "Hadar@Sold2.ParkingIn2"},
         "('Hadar') is not restored: no free space left",
         false},
        {"a record that does not parse",
         R"({"id":"Sold2ParkingIn","CarData":[{"carName":)",
         true,
         {},
         "Sold2ParkingIn",
         true},
        {"a price no factory car has",
         R"({"id":"Sold2ParkingIn","CarData":[{"carName":"Hadar","space":1,"price":9000}]})",
         true,
         {"Hadar@Sold2.ParkingIn1"},
         "stored car 1 ('Hadar'): price 9000 is no factory car's price",
         false},
        {"no body resource",
         R"({"id":"Sold2ParkingIn","CarData":[{"carName":"Hadar","space":1}]})",
         false,
         {},
         "stored car 1 ('Hadar') is not restored: no factory car body at "
         "'Entities/Prefabs/CrashCar/beltcar/Hadar'",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record has to be in the store before the restart, because the lot reads it during
        // its delayed load.
        engine::Prefs::SetString("Sold2ParkingIn", c.record);
        engine::Prefs::SetString("Sold1ParkingIn", "{}");
        UseStandInBody(c.standIn);
        // The text expected in the second case is also part of the first case's message, so a log
        // kept from one case to the next could satisfy the wrong check.
        engine::Log::ClearCapture();
        FactoryShop s = Restart(3, 2);
        EXPECT_EQ(Where(*s.lot), c.parked);
        EXPECT_TRUE(engine::Log::Contains(c.log)) << c.log;
        EXPECT_EQ(engine::Prefs::GetString("Sold2ParkingIn"), c.record) << "nothing is rewritten on a load";
        // Compares two yes-or-no answers, so it fails both when a broken record is not kept and
        // when a readable one is set aside needlessly.
        EXPECT_EQ(engine::Prefs::GetString(game::PrefKeys::CorruptRecord("Sold2ParkingIn")) == c.record,
                  c.keptAside);
        EXPECT_EQ(engine::Prefs::GetString("Sold1ParkingIn"), "{}") << "other records are left alone";
        engine::Prefs::DeleteKey(game::PrefKeys::CorruptRecord("Sold2ParkingIn"));
    }
}

TEST_F(CreateParkingControlTest, TheConsoleParksAndListsFactoryCarsAndRefusesWhatItCannotMake) {
    struct Case {
        const char* script;
        bool body;            // the body resource is there
        std::string printed;  // a line the run prints
        int parked;
    };
    // Two of the three spaces are bought. A spawn without a lot name goes to Sold2ParkingIn, so
    // the first script parks two cars there, and in the fourth script the third spawn is refused
    // while the first two cars stay.
    const std::vector<Case> cases{
        {"spawn-factory-car\nspawn-factory-car Sold2ParkingIn\ncars Sold2ParkingIn\n", true,
         "cars Sold2ParkingIn = 2 cars\n  Hadar Done - ", 2},
        {"spawn-factory-car\n", false,
         "no factory car body: the prefab 'Entities/Prefabs/CrashCar/beltcar/Hadar' is missing", 0},
        {"spawn-factory-car Sold1ParkingIn\n", true, "unknown factory-car lot 'Sold1ParkingIn'", 0},
        {"spawn-factory-car\nspawn-factory-car\nspawn-factory-car\n", true, "the lot Sold2ParkingIn is full",
         2},
        {"cars Nowhere\n", true, "the lots are Sold2ParkingIn", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Cars spawned in the previous case were stored, and the restart below would bring them
        // back and spoil the count, so the record goes first.
        engine::Prefs::DeleteKey("Sold2ParkingIn");
        UseStandInBody(c.body);
        FactoryShop s = Restart(3, 2);
        std::ostringstream out;
        engine::Console console(*runtime, engine::ConsoleInput::FromText(c.script), out);
        game::CarsCommand::Register(console);
        // Sixty updates are the limit here. A script stopped by it still has its text and the
        // number of parked cars checked.
        for (int frame = 0; frame < 60 && !console.Finished(); ++frame) {
            console.Update();
            if (!console.Finished()) Frames(1);
        }
        EXPECT_NE(out.str().find(c.printed), std::string::npos) << out.str();
        EXPECT_EQ(static_cast<int>(s.lot->ParkedCars().size()), c.parked);
        // Taking the front of an empty list is undefined, so the cases that park nothing skip this
        // check.
        if (c.parked > 0) {
            EXPECT_EQ(Where(*s.lot).front(), "Hadar@Sold2.ParkingIn1");
        }
    }
}

}  // namespace

namespace {

// The shop as the site places it: the lot found by its record key and wired to the shop, its line and its
// road; built with the last factory, its free first space opens the lot and the line forms.
class FactoryCarShopSiteTest : public testsupport::ParkingFixture {};

TEST_F(FactoryCarShopSiteTest, TheShopOpensWithItsFreeFirstSpaceAndSellsCarsOffTheEastEdge) {
    // Looked up before anything is bought, so the lot must exist and carry its key while it still
    // has no capacity.
    CreateParkingControl* lot = game::CarsCommand::FindFactoryLot(*runtime, "Sold2ParkingIn");
    ASSERT_NE(lot, nullptr);
    EXPECT_EQ(lot->RecordKey(), "Sold2ParkingIn");
    EXPECT_EQ(lot->MaxCapacity, 0);
    engine::GameObject* shop = runtime->FindByPath("Sold2");
    ASSERT_NE(shop, nullptr);
    auto* sell = shop->GetComponent<game::CreateCarSellBuild>();
    ASSERT_NE(sell, nullptr);
    EXPECT_EQ(sell->parkingTrigger.Get(), lot);
    ASSERT_NE(sell->customerControl.Get(), nullptr);
    EXPECT_EQ(sell->customerControl->Name(), "FactoryCarShopCustomers");
    // Each waiting customer needs a stop point, so the line may not admit more customers than
    // there are points.
    EXPECT_LE(sell->customerControl->MaxCapacity,
              static_cast<int>(sell->customerControl->mUnusedStopPoints.size()));
    ASSERT_NE(sell->moveOutPath.Get(), nullptr);
    // The last point is where the sold car's drive ends, so its x alone tells whether the road
    // leads past the edge.
    const std::vector<engine::GameObject*> road = sell->moveOutPath->Points();
    ASSERT_FALSE(road.empty());
    EXPECT_GT(road.back()->transform().Position().x, 140.0f) << "sold cars leave off the site's east edge";
    ASSERT_NE(lot->mDiamondRootTrans.Get(), nullptr);
    // Twenty frames give customers a chance to appear too early: with no space open, the line must
    // stay empty.
    Frames(20);
    EXPECT_TRUE(sell->customerControl->mCreatedCustomers.empty());

    // Just the building is bought, with no space named, yet the capacity rises from 0 to 1.
    Buy({"Sold2"});
    EXPECT_EQ(lot->MaxCapacity, 1);
    ASSERT_NE(lot->GetEmptyStopPoint(), nullptr);
    // The stop point is a child object of its space, so its parent's name tells which space is
    // open.
    EXPECT_EQ(lot->GetEmptyStopPoint()->gameObject().Parent()->Name(), "Sold2.ParkingIn1");
    Frames(120);
    EXPECT_FALSE(sell->customerControl->mCreatedCustomers.empty()) << "the line forms once the shop can sell";
}

}  // namespace
