// The trailer's seats: loading takes a seat at once, a car climbing off still counts until it has arrived,
// unloading by status, cars lost on the way, the cars handed over to the next level's trailer; and the hinge
// of the level rigs pulling the trailer back into line.

#include "game/vehicles/TruckTrailer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/physics/HingeJoint.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/tasks/ShowPointControl.h"
#include "tests/game/vehicles/TruckFixture.h"

namespace {

using engine::Vec3;
using game::CarItem;
using game::CarStatus;
using game::LearningType;
using game::TruckTrailer;

class TruckTrailerTest : public vehiclestest::TruckFixture {
  protected:
    void SetUp() override {
        TruckFixture::SetUp();
        learning = game::ShowPointControl::OnLearningEventFinish.Connect(
            [this](LearningType t) { finished.push_back(t); });
    }

    // A trailer with `seats` seats 4 units apart and two short routes, without a body.
    TruckTrailer* Trailer(int seats) {
        engine::GameObject* go = runtime->CreateObject("TruckTrailer");
        go->SetActive(false);
        auto* trailer = go->AddComponent<TruckTrailer>();
        trailer->MaxCapacity = seats;
        for (int i = 0; i < seats; ++i) {
            engine::GameObject* seat = runtime->CreateObject("Seat" + std::to_string(i), go);
            seat->transform().SetLocalPosition({0, 1.3f, -2.0f - 4.0f * static_cast<float>(i)});
            trailer->mStopPointList.emplace_back(seat);
        }
        trailer->mGetOnTruckPath = Route(go, "GetOnPath", {0, 0, 0}, {0, 1.3f, -2});
        trailer->mGetOffTruckPath = Route(go, "GetOffPath", {0, 1.3f, -4}, {0, -1.3f, -3});
        go->SetActive(true);
        counts = trailer->OnStorageCountChange.Connect([this] { ++countChanges; });
        return trailer;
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
    CarItem* Car(CarStatus status) {
        engine::GameObject* go = runtime->CreateObject("Car");
        go->transform().SetPosition({4, 0, 0});
        auto* car = go->AddComponent<CarItem>();
        car->carStatus = status;
        car->IsWaitingForTransfer = true;
        return car;
    }
    // Loads the cars in order and lets them reach their seats.
    void Seat(TruckTrailer* trailer, const std::vector<CarItem*>& cars) {
        for (CarItem* c : cars)
            trailer->GetOnTruck(c);
        Frames(60);
    }

    engine::Connection learning;
    engine::Connection counts;
    std::vector<LearningType> finished;
    int countChanges = 0;
};

TEST_F(TruckTrailerTest, LoadingTakesASeatAtOnceAndSeatsTheCarOnItsAnchor) {
    TruckTrailer* trailer = Trailer(2);
    CarItem* car = Car(CarStatus::Dirty);
    trailer->GetOnTruck(car);
    EXPECT_EQ(trailer->CurrentCount, 1);
    EXPECT_EQ(trailer->GetEmptyCount(), 1);
    EXPECT_EQ(trailer->EmptyCount, 1);
    EXPECT_EQ(countChanges, 1);
    EXPECT_EQ(trailer->GetCarOnSeat(0), car);
    EXPECT_EQ(trailer->GetEmptyStopPointIndex(), 1);
    EXPECT_TRUE(car->IsInTruck);
    EXPECT_TRUE(car->IsMoving);

    Frames(60);
    EXPECT_FALSE(car->IsMoving);
    EXPECT_EQ(car->gameObject().Parent(), trailer->mStopPointList[0].Get());
    EXPECT_EQ(car->transform().LocalPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(car->transform().LocalRotation(), engine::Quat(1, 0, 0, 0));
    EXPECT_EQ(car->transform().LocalScale(), Vec3(1, 1, 1));

    // The same car twice, and a car for a full trailer, take nothing.
    trailer->GetOnTruck(car);
    CarItem* second = Car(CarStatus::Clean);
    trailer->GetOnTruck(second);
    CarItem* third = Car(CarStatus::Clean);
    trailer->GetOnTruck(third);
    EXPECT_EQ(trailer->CurrentCount, 2);
    EXPECT_EQ(trailer->GetCarOnSeat(1), second);
    EXPECT_FALSE(third->IsInTruck);
    EXPECT_EQ(trailer->GetEmptyStopPointIndex(), -1);
    EXPECT_EQ(trailer->GetEmptyStopPoint(), nullptr);
    EXPECT_EQ(countChanges, 2);
}

TEST_F(TruckTrailerTest, LoadingFinishesTheTutorialStepOfTheCarsStatus) {
    struct Case {
        CarStatus status;
        std::vector<LearningType> want;
    };
    const Case cases[] = {
        {CarStatus::Dirty, {LearningType::CollectCar}},
        {CarStatus::Clean, {LearningType::GoToCollectCleanCar}},
        {CarStatus::Painted, {}},
    };
    for (const Case& c : cases) {
        finished.clear();
        Trailer(1)->GetOnTruck(Car(c.status));
        EXPECT_EQ(finished, c.want) << static_cast<int>(c.status);
    }
}

TEST_F(TruckTrailerTest, ACarClimbingOffStillCountsUntilItHasArrived) {
    TruckTrailer* trailer = Trailer(3);
    CarItem* first = Car(CarStatus::Dirty);
    CarItem* middle = Car(CarStatus::Clean);
    CarItem* last = Car(CarStatus::Dirty);
    Seat(trailer, {first, middle, last});
    ASSERT_EQ(trailer->CurrentCount, 3);

    finished.clear();
    countChanges = 0;
    std::vector<CarItem*> delivered;
    trailer->GetOffTruck({CarStatus::Clean}, [&](CarItem* c) { delivered.push_back(c); });
    EXPECT_EQ(finished, (std::vector<LearningType>{LearningType::GoToWash}));
    EXPECT_EQ(trailer->CurrentCount, 2);
    EXPECT_EQ(trailer->tempMovingCount, 1);
    EXPECT_EQ(trailer->GetEmptyCount(), 0);
    EXPECT_EQ(trailer->GetEmptyStopPointIndex(), -1);
    EXPECT_EQ(trailer->GetCarOnSeat(1), nullptr);
    EXPECT_TRUE(middle->IsMoving);
    EXPECT_FALSE(middle->IsInTruck);
    CarItem* waiting = Car(CarStatus::Dirty);
    trailer->GetOnTruck(waiting);
    EXPECT_FALSE(waiting->IsInTruck);
    EXPECT_TRUE(delivered.empty());

    Frames(60);
    ASSERT_EQ(delivered, (std::vector<CarItem*>{middle}));
    EXPECT_FALSE(middle->IsMoving);
    EXPECT_EQ(middle->gameObject().Parent(), nullptr);
    EXPECT_EQ(trailer->tempMovingCount, 0);
    EXPECT_EQ(trailer->GetEmptyCount(), 1);
    EXPECT_EQ(trailer->GetEmptyStopPointIndex(), 1);
    EXPECT_EQ(countChanges, 1);
    trailer->GetOnTruck(waiting);
    EXPECT_EQ(trailer->GetCarOnSeat(1), waiting);
}

TEST_F(TruckTrailerTest, UnloadingTakesTheFirstSeatedCarOfAnAcceptedStatus) {
    struct Case {
        const char* what;
        std::vector<CarStatus> accepted;
        int seat;  // the seat that is emptied, -1 for none
    };
    const Case cases[] = {
        {"no match calls back with none at once", {CarStatus::Sticked, CarStatus::Painted}, -1},
        {"an empty list matches nothing", {}, -1},
        {"the first seat in order", {CarStatus::Dirty}, 0},
        {"a later seat", {CarStatus::Painted, CarStatus::Clean}, 1},
        {"any status", {CarStatus::Any}, 0},
    };
    for (const Case& c : cases) {
        TruckTrailer* trailer = Trailer(3);
        Seat(trailer, {Car(CarStatus::Dirty), Car(CarStatus::Clean)});
        countChanges = 0;
        int calls = 0;
        CarItem* got = nullptr;
        CarItem* expected = c.seat >= 0 ? trailer->GetCarOnSeat(c.seat) : nullptr;
        trailer->GetOffTruck(c.accepted, [&](CarItem* car) {
            ++calls;
            got = car;
        });
        if (c.seat < 0) {
            EXPECT_EQ(calls, 1) << c.what;
            EXPECT_EQ(got, nullptr) << c.what;
            EXPECT_EQ(trailer->CurrentCount, 2) << c.what;
            EXPECT_EQ(trailer->tempMovingCount, 0) << c.what;
            EXPECT_EQ(countChanges, 0) << c.what;
            continue;
        }
        EXPECT_EQ(calls, 0) << c.what;
        EXPECT_EQ(trailer->GetCarOnSeat(c.seat), nullptr) << c.what;
        Frames(60);
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_EQ(got, expected) << c.what;
    }
}

TEST_F(TruckTrailerTest, ACarStillClimbingOnIsNotUnloaded) {
    TruckTrailer* trailer = Trailer(2);
    CarItem* car = Car(CarStatus::Dirty);
    trailer->GetOnTruck(car);
    CarItem* got = car;
    trailer->GetOffTruck({CarStatus::Any}, [&](CarItem* c) { got = c; });
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(trailer->GetCarOnSeat(0), car);
}

TEST_F(TruckTrailerTest, CarsLostOnTheWayGiveTheirSeatsBack) {
    TruckTrailer* trailer = Trailer(2);
    CarItem* seated = Car(CarStatus::Dirty);
    CarItem* leaving = Car(CarStatus::Clean);
    Seat(trailer, {seated, leaving});
    int calls = 0;
    CarItem* got = leaving;
    trailer->GetOffTruck({CarStatus::Clean}, [&](CarItem* c) {
        ++calls;
        got = c;
    });
    runtime->Destroy(&leaving->gameObject());
    runtime->Destroy(&seated->gameObject());
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(trailer->CurrentCount, 0);
    EXPECT_EQ(trailer->tempMovingCount, 0);
    EXPECT_EQ(trailer->GetEmptyCount(), 2);
    EXPECT_EQ(trailer->GetEmptyStopPointIndex(), 0);
    Frames(60);
    EXPECT_EQ(calls, 1);
}

// A level-up hands every car to the new trailer: seated ones keep their seats (closed up from seat 0 when
// the new trailer lacks one of them, riding on above the last seat when it lacks room), in seat order, with
// status and flags; the counts move with them.
TEST_F(TruckTrailerTest, TakingOverCarsKeepsTheirSeatsOrderAndStatus) {
    struct Case {
        const char* what;
        int fromSeats;
        std::vector<int> taken;  // seats of the old trailer holding a car, in order
        int toSeats;
        std::vector<int> want;  // the new trailer's seat of each of those cars
    };
    const Case cases[] = {
        {"more seats: the same seats", 3, {0, 2}, 5, {0, 2}},
        {"as many seats", 2, {0, 1}, 2, {0, 1}},
        {"a seat the new trailer lacks: closed up in order", 4, {1, 3}, 3, {0, 1}},
        {"fewer seats than cars: the rest ride on above", 4, {0, 2, 3}, 2, {0, 1, 2}},
    };
    const CarStatus statuses[] = {CarStatus::Dirty, CarStatus::Clean, CarStatus::Painted};
    for (const Case& c : cases) {
        TruckTrailer* from = Trailer(c.fromSeats);
        // Fill every seat up to the last one taken, then unload the ones the case leaves empty.
        std::vector<CarItem*> cars;
        for (int i = 0; i <= c.taken.back(); ++i)
            cars.push_back(Car(CarStatus::Sticked));
        Seat(from, cars);
        std::vector<CarItem*> kept;
        for (int i = 0; i <= c.taken.back(); ++i) {
            const auto pos = std::find(c.taken.begin(), c.taken.end(), i);
            if (pos == c.taken.end()) {
                runtime->DestroyImmediate(&cars[static_cast<size_t>(i)]->gameObject());
            } else {
                cars[static_cast<size_t>(i)]->carStatus = statuses[pos - c.taken.begin()];
                kept.push_back(cars[static_cast<size_t>(i)]);
            }
        }
        Frames(1);
        ASSERT_EQ(from->CurrentCount, static_cast<int>(kept.size())) << c.what;

        TruckTrailer* to = Trailer(c.toSeats);
        int toChanges = 0;
        engine::Connection heard = to->OnStorageCountChange.Connect([&] { ++toChanges; });
        to->TakeOverCars(*from);

        EXPECT_EQ(from->CurrentCount, 0) << c.what;
        EXPECT_EQ(from->GetEmptyCount(), c.fromSeats) << c.what;
        EXPECT_TRUE(from->carItemDic.empty()) << c.what;
        EXPECT_EQ(to->CurrentCount, static_cast<int>(kept.size())) << c.what;
        EXPECT_EQ(to->EmptyCount, c.toSeats - static_cast<int>(kept.size())) << c.what;
        EXPECT_GE(toChanges, 1) << c.what;
        for (size_t i = 0; i < kept.size(); ++i) {
            const int seat = c.want[i];
            CarItem* car = kept[i];
            EXPECT_EQ(to->GetCarOnSeat(seat), car) << c.what << " car " << i;
            EXPECT_EQ(car->carStatus, statuses[i]) << c.what;
            EXPECT_TRUE(car->IsInTruck) << c.what;
            EXPECT_FALSE(car->IsMoving) << c.what;
            const bool above = seat >= c.toSeats;
            const engine::GameObject* anchor =
                to->mStopPointList[static_cast<size_t>(std::min(seat, c.toSeats - 1))].Get();
            EXPECT_EQ(car->gameObject().Parent(), anchor) << c.what << " car " << i;
            EXPECT_EQ(
                car->transform().LocalPosition(),
                Vec3(0, above ? TruckTrailer::OverflowRise * static_cast<float>(seat - c.toSeats + 1) : 0, 0))
                << c.what << " car " << i;
        }
        // Nothing of the old trailer's own arrival work comes back to it later.
        Frames(5);
        EXPECT_EQ(from->CurrentCount, 0) << c.what;
        EXPECT_EQ(to->CurrentCount, static_cast<int>(kept.size())) << c.what;
    }
}

TEST_F(TruckTrailerTest, CarsRidingOnAboveUnloadAndThenTheSeatsFillAgain) {
    TruckTrailer* from = Trailer(3);
    CarItem* a = Car(CarStatus::Dirty);
    CarItem* b = Car(CarStatus::Clean);
    CarItem* c = Car(CarStatus::Dirty);
    Seat(from, {a, b, c});
    TruckTrailer* to = Trailer(2);
    engine::Log::ClearCapture();
    to->TakeOverCars(*from);
    EXPECT_TRUE(engine::Log::Contains("rides on above the last seat"));
    EXPECT_EQ(to->GetEmptyCount(), -1);
    EXPECT_EQ(to->GetEmptyStopPointIndex(), -1);
    CarItem* waiting = Car(CarStatus::Dirty);
    to->GetOnTruck(waiting);
    EXPECT_FALSE(waiting->IsInTruck);

    // The clean car unloads from its seat; the dirty ones in seat order, the one above last.
    std::vector<CarItem*> delivered;
    const auto collect = [&](CarItem* car) { delivered.push_back(car); };
    to->GetOffTruck({CarStatus::Clean}, collect);
    to->GetOffTruck({CarStatus::Dirty}, collect);
    Frames(60);
    EXPECT_EQ(delivered, (std::vector<CarItem*>{b, a}));
    EXPECT_EQ(to->GetCarOnSeat(2), c);
    EXPECT_EQ(to->GetEmptyCount(), 1);
    to->GetOnTruck(waiting);
    EXPECT_EQ(to->GetCarOnSeat(0), waiting);
    to->GetOffTruck({CarStatus::Dirty}, collect);
    Frames(60);
    EXPECT_EQ(delivered.back(), c);
    EXPECT_EQ(to->CurrentCount, 1);
    EXPECT_EQ(to->GetEmptyStopPointIndex(), 1);
}

// Cars half way at the swap: one climbing on is seated on the new trailer at once; one climbing off climbs
// off the new trailer's route and reaches whoever asked for it once, counted against the new trailer's room
// until it arrives.
TEST_F(TruckTrailerTest, CarsOnTheirWayAtTheSwapFinishOnTheNewTrailer) {
    TruckTrailer* from = Trailer(3);
    CarItem* off = Car(CarStatus::Clean);
    CarItem* seated = Car(CarStatus::Dirty);
    Seat(from, {off, seated});
    std::vector<CarItem*> delivered;
    from->GetOffTruck({CarStatus::Clean}, [&](CarItem* car) { delivered.push_back(car); });
    CarItem* on = Car(CarStatus::Painted);
    from->GetOnTruck(on);
    Frames(2);
    ASSERT_TRUE(on->IsMoving);
    ASSERT_TRUE(off->IsMoving);

    TruckTrailer* to = Trailer(3);
    to->gameObject().transform().SetPosition({30, 0, 0});
    to->TakeOverCars(*from);
    EXPECT_EQ(from->tempMovingCount, 0);
    EXPECT_EQ(to->tempMovingCount, 1);
    EXPECT_EQ(to->CurrentCount, 2);
    EXPECT_EQ(to->GetEmptyCount(), 0);
    // The car climbing on took the seat the other one left.
    EXPECT_EQ(to->GetCarOnSeat(0), on);
    EXPECT_EQ(to->GetCarOnSeat(1), seated);
    EXPECT_FALSE(on->IsMoving);
    EXPECT_EQ(on->gameObject().Parent(), to->mStopPointList[0].Get());
    EXPECT_EQ(off->gameObject().Parent(), &to->mGetOffTruckPath->gameObject());
    EXPECT_TRUE(delivered.empty());

    Frames(60);
    ASSERT_EQ(delivered, (std::vector<CarItem*>{off}));
    EXPECT_FALSE(off->IsMoving);
    EXPECT_FALSE(off->IsInTruck);
    // It climbed off behind the new trailer, not where the old one stands.
    EXPECT_GT(off->transform().Position().x, 25.0f);
    EXPECT_EQ(to->tempMovingCount, 0);
    EXPECT_EQ(to->GetEmptyStopPointIndex(), 2);
    EXPECT_EQ(on->gameObject().Parent(), to->mStopPointList[0].Get());
    EXPECT_EQ(on->transform().LocalPosition(), Vec3(0, 0, 0));
}

// The next level's trailer has not woken yet when a parked truck is swapped: waking must not empty it.
TEST_F(TruckTrailerTest, ATrailerThatWakesAfterTakingOverKeepsTheCars) {
    TruckTrailer* from = Trailer(2);
    CarItem* car = Car(CarStatus::Dirty);
    Seat(from, {car});
    engine::GameObject* parked = runtime->CreateObject("Parked");
    parked->SetActive(false);
    auto* asleep = runtime->CreateObject("TruckTrailer", parked)->AddComponent<TruckTrailer>();
    asleep->MaxCapacity = 2;
    for (int i = 0; i < 2; ++i)
        asleep->mStopPointList.emplace_back(
            runtime->CreateObject("Seat" + std::to_string(i), &asleep->gameObject()));
    asleep->TakeOverCars(*from);
    parked->SetActive(true);
    Frames(2);
    EXPECT_EQ(asleep->GetCarOnSeat(0), car);
    EXPECT_EQ(asleep->CurrentCount, 1);
    EXPECT_EQ(asleep->GetEmptyCount(), 1);
    EXPECT_EQ(car->gameObject().Parent(), asleep->mStopPointList[0].Get());
}

// The level rigs from their prefabs: bent past 30 degrees while driving, the hinge motor pulls the trailer
// back; driving on straight brings it into line; letting go switches the motor off.
TEST_F(TruckTrailerTest, TheHingeStraightensABentTrailerWhileDriving) {
    for (const char* level : {"Truck1", "Truck5", "Truck9"}) {
        engine::GameObject* truck = Spawn(level);
        ASSERT_NE(truck, nullptr) << level;
        TruckTrailer* trailer = TrailerOf(truck);
        engine::HingeJoint* hinge = trailer->mHingeJoint.Get();
        ASSERT_NE(hinge, nullptr) << level;
        const float rest =
            glm::length(HeadOf(truck)->transform().Position() - trailer->transform().Position());
        Hold(StickAt(90));
        float bent = 0;
        bool motorSeen = false;
        for (int i = 0; i < 150; ++i) {
            Steps(1);
            bent = std::max(bent, std::abs(trailer->tempAngle));
            if (hinge->useMotor) {
                motorSeen = true;
                EXPECT_GT(std::abs(trailer->tempAngle), TruckTrailer::StraightenAngle) << level;
                EXPECT_FLOAT_EQ(hinge->motor.targetVelocity, -trailer->tempAngle * trailer->forceRatio)
                    << level;
            }
        }
        EXPECT_GT(bent, TruckTrailer::StraightenAngle) << level;
        EXPECT_TRUE(motorSeen) << level;
        EXPECT_LT(bent, 85.0f) << level;

        // Straight on in the new heading.
        Hold(engine::Vec2(HeadOf(truck)->transform().Forward().x, HeadOf(truck)->transform().Forward().z));
        Steps(200);
        EXPECT_LT(std::abs(trailer->tempAngle), 10.0f) << level;
        LetGo();
        Steps(1);
        EXPECT_FALSE(hinge->useMotor) << level;
        // The hinge holds the rig together all the while.
        const float gap =
            glm::length(HeadOf(truck)->transform().Position() - trailer->transform().Position());
        EXPECT_NEAR(gap, rest, 0.05f) << level;
        runtime->DestroyImmediate(truck);
    }
}

}  // namespace
