// A car climbing on and off a truck along a route: its flags, where it ends up, when it calls back.

#include "game/cars/CarItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/cars/CarPath.h"
#include "game/cars/TestCarMove.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::Vec3;
using game::CarItem;
using game::CarPath;

// Drives a car along a route in a running scene and checks its flags, its parent, where it stops
// and when its callback runs. The fixture builds the route and the car; the tests start a drive
// with GetOnTruck or GetOffTruck and then step frames until the callback sets `done`. A drive
// changes the flags as soon as it is started, so they are checked before the first frame.
constexpr float Near = 1e-3f;

class CarItemTest : public testsupport::RuntimeFixture {
  protected:
    // A route at `origin` through local points named Path0, Path1, ...
    CarPath* Route(Vec3 origin, const std::vector<Vec3>& points) {
        engine::GameObject* go = runtime->CreateObject("Route");
        go->transform().SetPosition(origin);
        auto* route = go->AddComponent<CarPath>();
        for (size_t i = 0; i < points.size(); ++i) {
            engine::GameObject* p = runtime->CreateObject(CarPath::StopPointName(static_cast<int>(i)), go);
            p->transform().SetLocalPosition(points[i]);
            // The points are created after the CarPath, so each is added to its list by hand, in
            // the order the car drives them.
            route->pathList.emplace_back(p);
        }
        return route;
    }
    CarItem* Car(Vec3 at) {
        engine::GameObject* go = runtime->CreateObject("Car");
        go->transform().SetPosition(at);
        return go->AddComponent<CarItem>();
    }
    // Drives with frames of 1/60 s until the callback ran or `seconds` passed.
    void RunUntil(const bool& done, float seconds) {
        // `done` is a reference to the flag the callback sets, so the loop sees it change between
        // frames. 2 seconds allow at most 120 frames; running out is no failure here, so the
        // caller checks the result.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done; ++i)
            Frames(1);
    }
};

TEST_F(CarItemTest, ClimbsOnAlongTheRouteAndLeavesItAtTheEnd) {
    CarPath* route = Route({10, 0, 0}, {{0, 0, 4}, {0, 1, 8}});
    CarItem* car = Car({10, 0, 0});
    car->IsWaitingForTransfer = true;
    int calls = 0;
    bool done = false;
    car->GetOnTruck(route, [&] {
        ++calls;
        done = true;
    });
    EXPECT_TRUE(car->IsInTruck);
    EXPECT_FALSE(car->IsWaitingForTransfer);
    EXPECT_TRUE(car->IsMoving);
    EXPECT_EQ(car->gameObject().Parent(), &route->gameObject());

    // 4 + about 4.1 units at 20 units a second, plus a tenth of a second of turning per point.
    Frames(20);
    EXPECT_EQ(calls, 0);
    RunUntil(done, 2);
    EXPECT_EQ(calls, 1);
    // 8.1 units at 20 a second take 0.41 s, and turning at two points adds 0.2 s: about 0.61 s in
    // all. The 20 frames above are only 0.33 s, too early for the callback.
    EXPECT_LT(runtime->clock().Time(), 0.75);
    EXPECT_NEAR(glm::length(car->transform().Position() - Vec3(10, 1, 8)), 0, Near);
    EXPECT_EQ(car->gameObject().Parent(), nullptr);
    // The trailer clears the flag once it has seated the car.
    EXPECT_TRUE(car->IsMoving);
    // Half a second more would show a callback that runs twice.
    Frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(CarItemTest, ClimbsOffFromTheRouteStartAndStopsMovingAfterTheCallback) {
    CarPath* route = Route({0, 1.5f, -5}, {{0, -1.5f, -3}});
    // Far from the route on purpose: the position check before the first frame shows that
    // GetOffTruck puts the car at the route's start.
    CarItem* car = Car({40, 0, 40});
    car->IsInTruck = true;
    bool movingAtCallback = false;
    bool done = false;
    car->GetOffTruck(route, [&] {
        // The flag has to be read inside the callback, because it is cleared once the callback has
        // returned.
        movingAtCallback = car->IsMoving;
        done = true;
    });
    EXPECT_FALSE(car->IsInTruck);
    EXPECT_TRUE(car->IsMoving);
    EXPECT_NEAR(glm::length(car->transform().Position() - Vec3(0, 1.5f, -5)), 0, Near);
    RunUntil(done, 2);
    ASSERT_TRUE(done);
    EXPECT_TRUE(movingAtCallback);
    EXPECT_FALSE(car->IsMoving);
    EXPECT_NEAR(glm::length(car->transform().Position() - Vec3(0, 0, -8)), 0, Near);
}

TEST_F(CarItemTest, ARouteOnAMovingTruckCarriesTheCarAlong) {
    CarPath* route = Route({0, 0, 0}, {{0, 0, 6}});
    CarItem* car = Car({0, 0, 0});
    bool done = false;
    car->GetOnTruck(route, [&] { done = true; });
    for (int i = 0; i < 120 && !done; ++i) {
        route->transform().SetPosition(route->transform().Position() + Vec3(0.1f, 0, 0));
        Frames(1);
    }
    ASSERT_TRUE(done);
    const Vec3 end = route->GetStopPoint(0)->transform().Position();
    EXPECT_GT(end.x, 1.0f);
    // The route moves 0.1 before each frame, so the car may be one step behind the end point; 0.11
    // allows that step and a little rounding.
    EXPECT_NEAR(glm::length(car->transform().Position() - end), 0, 0.11f);
}

TEST_F(CarItemTest, NoRouteOrAGoneCarEndsTheDriveSafely) {
    CarItem* car = Car({1, 0, 2});
    int calls = 0;
    // No frame runs before the check, so without a route the callback has to come from inside the
    // call.
    car->GetOnTruck(nullptr, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(engine::Log::Contains("no route"));
    EXPECT_EQ(car->transform().Position(), Vec3(1, 0, 2));

    CarPath* route = Route({0, 0, 0}, {{0, 0, 20}});
    CarItem* doomed = Car({0, 0, 0});
    doomed->GetOnTruck(route, [&] { ++calls; });
    Frames(5);
    runtime->Destroy(&doomed->gameObject());
    // 20 units take about 1.1 s and these frames last 1.5 s, so a drive that outlived its car
    // would have called back by now. The count stays at the 1 from the first half.
    Frames(90);
    EXPECT_EQ(calls, 1);
}

}  // namespace
