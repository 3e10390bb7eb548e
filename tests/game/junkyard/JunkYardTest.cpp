/*
 * Checks how the junkyard gets its cars and where it puts them. A level row sets the open spaces,
 * the model and the pace. The truck then brings one car per trip, drops it when the lot has room
 * and waits at the drop when it has none. Cars from elsewhere are offered to the lots directly and
 * go to the crusher when there is no room. Most tests run the clock until the truck reaches a
 * state and then compare the lot's count with the number of live cars, so that a lost or surplus
 * car shows.
 */
#include "game/junkyard/JunkYard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/config/JunkYardTemplate.h"
#include "game/junkyard/Destroyer.h"
#include "game/parking/NewCarParking.h"
#include "tests/game/junkyard/JunkyardFixture.h"

namespace {

class JunkYardTest : public junkyardtest::JunkyardFixture {
  protected:
    std::vector<bool> ActiveSpaces() const {
        std::vector<bool> out;
        for (const auto& space : yard->parkings)
            out.push_back(space->gameObject().ActiveSelf());
        return out;
    }
    // Spaces open from the front, so 4 of 12 gives four true values followed by eight false.
    // Asking for more than there are gives all true.
    static std::vector<bool> FirstOpen(int open, int of) {
        std::vector<bool> out(static_cast<size_t>(of), false);
        for (int i = 0; i < open && i < of; ++i)
            out[static_cast<size_t>(i)] = true;
        return out;
    }
    // A car of the catalogue's model in `status`, standing on its own.
    game::CarItem* LooseCar(game::CarStatus status) {
        game::CarItem* car =
            game::PreparedCarControl::Instance()->CreateCarByName("StandInCar", status, nullptr, "");
        return car;
    }
    // Stops the delivery truck from ever going out, for tests of other ways in.
    void KeepTruckHome() {
        // This has to happen before the first frame, since the first trip starts at once.
        yard->autoCollectCar = nullptr;
        yard->rewardAutoCollectCar = nullptr;
    }
};

// The expected values come from the level table itself, except that level 1 is pinned to 4 spaces.
// Level 1 is checked as the state after loading, levels 2 to 5 as upgrades of the running yard.
TEST_F(JunkYardTest, EachLevelOpensItsSlotOfSpacesShowsItsModelAndSetsThePace) {
    MakeJunkyard(12, 12);
    Frames(1);
    const auto row1 = game::JunkYardTemplate::Tem(1);
    ASSERT_TRUE(row1);
    ASSERT_EQ(row1->slot, 4);
    EXPECT_EQ(ActiveSpaces(), FirstOpen(4, 12));
    // On the first load the capacity and the pace are checked only after 1.2 s, whereas an upgrade
    // below must take effect within the event call.
    RunFor(1.2);
    EXPECT_EQ(lot->MaxCapacity, 4);
    EXPECT_EQ(yard->mCurrentBuilding.Get(), yard->mLevelBuildings[0].Get());
    EXPECT_FLOAT_EQ(yard->createCarIntervalTime, row1->createTime);
    EXPECT_FLOAT_EQ(reward->createCarIntervalTime, row1->createRewardTime);
    EXPECT_EQ(reward->mRewardCollectTotalTime, row1->rewardDuration);
    // The first load is quiet.
    EXPECT_TRUE(runtime->FindAllByName("Effect_Junkyard_LevelUp(Clone)").empty());

    for (int level = 2; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const auto row = game::JunkYardTemplate::Tem(level);
        ASSERT_TRUE(row);
        game::GameData::SetBuildingLevelData("JunkYard1", level);
        // The new level is only stored until this event is raised. No frame runs between here and
        // the checks, so the yard has to react inside the call.
        game::GameData::OnBuildingStatusChange.Raise();
        EXPECT_EQ(ActiveSpaces(), FirstOpen(row->slot, 12));
        EXPECT_EQ(lot->MaxCapacity, row->slot);
        EXPECT_FLOAT_EQ(yard->createCarIntervalTime, row->createTime);
        EXPECT_EQ(reward->mRewardCollectTotalTime, row->rewardDuration);
        // Exactly one model may be visible, at index level - 1; for level 3 that is the third of
        // the five.
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ(yard->mLevelBuildings[static_cast<size_t>(m)]->ActiveSelf(), m == level - 1);
        EXPECT_EQ(runtime->FindAllByName("Effect_Junkyard_LevelUp(Clone)").size(), 1u);
        RunFor(3);  // the effect clears itself
    }
}

// The pause between trips counts from the truck's return, not from its departure, so the time of
// the return is noted as soon as the truck is hidden.
TEST_F(JunkYardTest, TheFirstTripStartsAtOnceAndTheNextOneTheLevelsIntervalAfterTheTruckIsBack) {
    MakeJunkyard(4, 4);
    Frames(2);
    ASSERT_TRUE(truck->IsMovingOut);
    EXPECT_TRUE(truck->gameObject().ActiveSelf());
    game::CarItem* first = truck->GetCollectCar();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsInTruck);
    EXPECT_EQ(first->carStatus, game::CarStatus::Dirty);

    ASSERT_TRUE(RunUntil([&] { return !truck->gameObject().ActiveSelf(); }));
    const double back = Now();
    EXPECT_FALSE(truck->IsMovingOut);
    RunFor(1);
    EXPECT_EQ(lot->CurrentCount, 1);
    EXPECT_TRUE(first->IsWaitingForTransfer);
    EXPECT_FALSE(first->IsInTruck);

    const float interval = game::JunkYardTemplate::Tem(1)->createTime;
    // Takes off the time already spent since the return and stops 0.2 s short of the interval. The
    // next run of 0.4 s ends 0.2 s past it, so the start of the trip is pinned between the two
    // checks.
    RunFor(interval - (Now() - back) - 0.2);
    EXPECT_FALSE(truck->IsMovingOut);
    RunFor(0.4);
    EXPECT_TRUE(truck->IsMovingOut);
    EXPECT_NE(truck->GetCollectCar(), first);
}

// With one space the first trip fills the lot. The second still sets out, and it is this truck
// that gets stuck at the drop.
TEST_F(JunkYardTest, WithTheLotFullTheTruckWaitsAtTheDropWithItsCarAndNoOtherTripStarts) {
    MakeJunkyard(1, 1);
    Frames(2);
    ASSERT_TRUE(RunUntil([&] { return lot->CurrentCount == 1 && !truck->IsMovingOut; }));
    ASSERT_TRUE(RunUntil([&] { return truck->IsMovingOutStop; }, 20));
    game::CarItem* waiting = truck->GetCollectCar();
    ASSERT_NE(waiting, nullptr);
    RunFor(40);
    EXPECT_TRUE(truck->IsMovingOutStop);
    EXPECT_EQ(truck->GetCollectCar(), waiting);
    // The parked car and the waiting one; 40 s of standing still must not have produced a third.
    EXPECT_EQ(LiveCars(), 2u);

    // The player takes the parked car: the waiting one drives in at once and the truck leaves.
    game::CarItem* parked = lot->ParkedCars().front();
    lot->RemoveOnly(parked);
    // Taking the car off the lot's list is not enough. While it hangs under its route the route
    // counts as occupied, so it is detached as well.
    parked->gameObject().SetParent(nullptr);
    Frames(2);
    EXPECT_TRUE(truck->IsMovingBack);
    EXPECT_EQ(truck->GetCollectCar(), nullptr);
    RunFor(2);
    EXPECT_EQ(lot->ParkedCars(), std::vector<game::CarItem*>{waiting});
}

TEST_F(JunkYardTest, WithFeedingOffNoTripStartsUntilItIsOnAgain) {
    MakeJunkyard(2, 2);
    // Set before the first frame, or the first trip would already be under way.
    yard->feeding = false;
    RunFor(20);
    EXPECT_FALSE(truck->IsMovingOut);
    EXPECT_EQ(LiveCars(), 0u);
    yard->feeding = true;
    Frames(2);
    EXPECT_TRUE(truck->IsMovingOut);
}

// A lot that counts room but finds no free space (something stands on its only route) refuses the car: it
// must not ride away hidden on the truck, to pile up there trip after trip.
TEST_F(JunkYardTest, ACarTheLotRefusesIsCrushedInsteadOfRidingAwayOnTheTruck) {
    MakeJunkyard(1, 1);
    Frames(2);
    ASSERT_EQ(lot->mAllParkingPath.size(), 1u);
    game::CarItem* blocker = LooseCar(game::CarStatus::Dirty);
    // The blocker is hung under the only route without being parked, so the lot still counts one
    // free space but finds no route to give. That is how the delivery gets as far as being
    // refused.
    blocker->gameObject().SetParent(&lot->mAllParkingPath.front()->gameObject(), false);
    ASSERT_EQ(lot->GetEmptyCount(), 1);
    game::CarItem* delivered = truck->GetCollectCar();
    ASSERT_NE(delivered, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !truck->gameObject().ActiveSelf(); }));
    Frames(1);
    // The truck must come home with nothing under its car holder; a car left there would be
    // carried along on the next trip.
    EXPECT_EQ(truck->mCarParentPointTrans->ChildCount(), 0u);
    EXPECT_EQ(LiveCars(), 1u);  // the blocker only
    EXPECT_TRUE(engine::Log::Contains("the lot refused the delivered car"));
}

// No frame runs between the calls, so the third car is refused while the first two are still on
// their way: a space is taken on acceptance and not on arrival. A null car is refused too.
TEST_F(JunkYardTest, ParkingToJunkYardTakesACarOnlyWhileTheLotHasRoom) {
    MakeJunkyard(2, 2);
    KeepTruckHome();
    Frames(2);
    game::CarItem* a = LooseCar(game::CarStatus::Dirty);
    game::CarItem* b = LooseCar(game::CarStatus::Dirty);
    game::CarItem* c = LooseCar(game::CarStatus::Dirty);
    EXPECT_TRUE(yard->ParkingToJunkYard(a));
    EXPECT_TRUE(yard->ParkingToJunkYard(b));
    EXPECT_FALSE(yard->ParkingToJunkYard(c));
    EXPECT_FALSE(yard->ParkingToJunkYard(nullptr));
    RunFor(2);
    EXPECT_EQ(lot->CurrentCount, 2);
    // A refused car is left where it was, without a parent, for the caller to deal with.
    EXPECT_EQ(c->gameObject().Parent(), nullptr);
}

// The runner's cars: a painted one to the prize lot while it has room, any other to the junkyard lot while it
// has room, the rest to the crusher.
TEST_F(JunkYardTest, RunnerCarsGoToThePrizeLotTheJunkyardLotOrTheCrusher) {
    MakeJunkyard(1, 1);
    KeepTruckHome();
    // A prize lot of one space, and the crusher.
    game::GameData::SetBuildingData("NewCarParking1", game::BuildingStatus::Builded, false);
    // The prize lot and its single space are separate entries in the building data, and both are
    // marked as built.
    game::GameData::SetBuildingData("NewCarParking1.ParkingOut1", game::BuildingStatus::Builded, false);
    engine::GameObject* prizeBuilding =
        Make("NewCarParking1", nullptr, {30, 0, 0}, [](engine::GameObject& go) {
            auto* name = go.AddComponent<game::BuildingName>();
            name->mBuildingName = game::BuildingNames::NewCarParking;
            name->mBuildType = game::BuildingTypes::Factory;
        });
    engine::GameObject* prizeLot =
        Make("NewCarParking1ParkingOut", prizeBuilding, {30, 0, 0}, [&](engine::GameObject& go) {
            engine::GameObject* space = runtime->CreateObject("NewCarParking1.ParkingOut1");
            space->SetParent(&go, false);
            auto* name = space->AddComponent<game::BuildingName>();
            name->mBuildType = game::BuildingTypes::ParkingOut;
            space->AddComponent<game::BuildingLockStatus>();
            engine::GameObject* route = runtime->CreateObject("Route");
            route->SetParent(space, false);
            runtime->CreateObject("Path0")->SetParent(route, false);
            route->AddComponent<game::CarPath>();
            go.AddComponent<game::ParkingControl>()->IsInParking = false;
            go.AddComponent<game::NewCarParking>();
        });
    engine::GameObject* crusher = Make("DestroyerFactory1", nullptr, {0, 0, -40},
                                       [](engine::GameObject& go) { go.AddComponent<game::Destroyer>(); });
    // The yard is given both destinations by hand before the first frame runs.
    yard->newCarParking = prizeLot->GetComponent<game::NewCarParking>();
    yard->destroyer = crusher->GetComponent<game::Destroyer>();
    Frames(2);

    struct Case {
        game::CarStatus status;
        game::JunkCarPlace place;
    };
    // The order of the rows matters, as each car fills the place the next one would have had. The
    // first takes the only prize space and the second the only junkyard space, so the last two can
    // only go to the crusher, whatever their state.
    const std::vector<Case> cases = {
        {game::CarStatus::Painted, game::JunkCarPlace::PrizeLot},     // the prize lot has room
        {game::CarStatus::Painted, game::JunkCarPlace::JunkYardLot},  // it is full: the junkyard
        {game::CarStatus::Dirty, game::JunkCarPlace::Crusher},        // both full
        {game::CarStatus::Painted, game::JunkCarPlace::Crusher},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("car " + std::to_string(i));
        EXPECT_EQ(yard->ParkingRunnerCar(LooseCar(cases[i].status)), cases[i].place);
    }
    // The crusher counts cars from the moment they are handed over, so both show without a frame
    // having run.
    EXPECT_EQ(yard->destroyer->CarsInside(), 2);
    RunFor(2);
    EXPECT_EQ(prizeLot->GetComponent<game::ParkingControl>()->CurrentCount, 1);
    EXPECT_EQ(lot->CurrentCount, 1);
    EXPECT_EQ(yard->ParkingRunnerCar(nullptr), game::JunkCarPlace::Nowhere);
}

TEST_F(JunkYardTest, WithoutACrusherACarWithNoRoomIsRemovedNotLeftStanding) {
    MakeJunkyard(1, 1);
    KeepTruckHome();
    Frames(2);
    ASSERT_TRUE(yard->ParkingToJunkYard(LooseCar(game::CarStatus::Dirty)));
    game::CarItem* car = LooseCar(game::CarStatus::Dirty);
    // The result is the same as for a null car, but here the car itself has to go as well. After
    // one frame only the parked car is left alive.
    EXPECT_EQ(yard->ParkingRunnerCar(car), game::JunkCarPlace::Nowhere);
    Frames(1);
    EXPECT_EQ(LiveCars(), 1u);
}

}  // namespace
