// The trailer's seats: loading takes a seat at once, a car climbing off still counts until it has arrived,
// unloading by status, cars lost on the way; and the hinge of the level rigs pulling the trailer back into
// line.

#include "game/vehicles/TruckTrailer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Event.h"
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
