// The stations as shipped: every service workstation of the game scene is a Building of its building's kind
// with a route from the in-lot, each group is wired to its own lots by name, and each station's "Working"
// animation changes the car half-way through and hands it on at its end, at a pace the level can set.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "game/cars/CarPath.h"
#include "game/parking/ParkingControl.h"
#include "game/stations/Building.h"
#include "game/stations/BuildingControl.h"
#include "game/stations/StickerStation.h"
#include "tests/game/core/ShippedContentFixture.h"

namespace {

using game::CarStatus;

struct Kind {
    const char* group;
    CarStatus status;
    const char* controller;
};
const Kind kKinds[] = {
    {"WashFactory1", CarStatus::Clean, "Animations/WashStation"},
    {"PaintedFactory1", CarStatus::Painted, "Animations/PaintStation"},
    {"StickerFactory1", CarStatus::Sticked, "Animations/StickerStation"},
};

class StationsContentTest : public testsupport::ShippedContentFixture {};

TEST_F(StationsContentTest, EveryServiceStationIsABuildingOfItsKindWiredToItsGroupsLots) {
    ASSERT_NE(runtime->LoadSceneNow("GameScene"), nullptr);
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.group);
        engine::GameObject* group = runtime->FindByPath(k.group);
        ASSERT_NE(group, nullptr);
        auto* control = group->GetComponent<game::BuildingControl>();
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->parkingInTrigger.Get(), nullptr);
        ASSERT_NE(control->parkingOutTrigger.Get(), nullptr);
        EXPECT_EQ(control->parkingInTrigger.Get()->Name(), std::string(k.group) + "ParkingIn");
        EXPECT_EQ(control->parkingOutTrigger.Get()->Name(), std::string(k.group) + "ParkingOut");
        for (int no = 1; no <= 3; ++no) {
            const std::string name = std::string(k.group) + ".WorkStation" + std::to_string(no);
            SCOPED_TRACE(name);
            engine::GameObject* bay = runtime->FindByPath(name + "/Bay");
            ASSERT_NE(bay, nullptr);
            // Locked on a new game: the station is not in its group's list.
            EXPECT_FALSE(bay->ActiveSelf());
            auto* b = bay->GetComponent<game::Building>();
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->toCarStatus, k.status);
            ASSERT_NE(b->startPath.Get(), nullptr);
            // The bay has not woken (it is hidden), so the route's points are still its children.
            const engine::GameObject& route = b->startPath.Get()->gameObject();
            ASSERT_GE(route.ChildCount(), 2u);
            ASSERT_NE(b->washCarParent.Get(), nullptr);
            EXPECT_EQ(bay->GetComponent<game::StickerStation>() != nullptr, k.status == CarStatus::Sticked);
            // The route ends where the car is seated.
            const engine::Vec3 end = route.Child(route.ChildCount() - 1)->transform().Position();
            EXPECT_NEAR(glm::length(end - b->washCarParent.Get()->transform().Position()), 0, 1e-3f);
        }
    }
}

TEST_F(StationsContentTest, EachWorkingAnimationChangesTheCarHalfWayAndFinishesAtItsEnd) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.controller);
        auto ctrl = engine::AnimatorController::Load(k.controller);
        ASSERT_NE(ctrl, nullptr);
        const int working = ctrl->FindState("Working");
        ASSERT_GE(working, 0);
        const engine::AnimState& st = ctrl->States()[static_cast<size_t>(working)];
        EXPECT_FALSE(st.loop);
        EXPECT_EQ(st.speedParameter, ctrl->FindParameter("Speed"));
        ASSERT_GE(st.speedParameter, 0);
        EXPECT_FLOAT_EQ(ctrl->Parameters()[static_cast<size_t>(st.speedParameter)].defaultFloat, 1);
        // A few seconds of work at speed 1.
        EXPECT_GE(st.length, 2.0f);
        EXPECT_LE(st.length, 6.0f);
        ASSERT_EQ(st.events.size(), 2u);
        EXPECT_EQ(st.events[0].function, "WorkingEffect");
        EXPECT_FLOAT_EQ(st.events[0].time, st.length / 2);
        EXPECT_EQ(st.events[1].function, "WorkingFinish");
        EXPECT_FLOAT_EQ(st.events[1].time, st.length);
        EXPECT_EQ(ctrl->States()[static_cast<size_t>(ctrl->DefaultState())].name, "Idle");
    }
}

}  // namespace
