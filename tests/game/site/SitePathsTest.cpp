// The site's paths as drive-to plans them: with every building of the site standing (the most that is ever in
// the way), every pad and every lot space can be reached from where the truck starts, through the gates,
// and each building's own point is inside it, out of reach.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/nav/NavSystem.h"
#include "game/buildings/BuildingName.h"
#include "game/vehicles/DriveToCommand.h"
#include "game/vehicles/PlayerVehicles.h"
#include "tests/game/core/ShippedContentFixture.h"

namespace {

class SitePathsTest : public testsupport::ShippedContentFixture {
  protected:
    void SetUp() override {
        ShippedContentFixture::SetUp();
        ASSERT_NE(runtime->LoadSceneNow("GameScene"), nullptr) << "GameScene did not load";
        Frames(2);
        runtime->ForEachObject([this](engine::GameObject& go) {
            if (go.GetComponent<game::BuildingName>() != nullptr) buildings.push_back(&go);
            return true;
        });
        // Every building up, whatever a new game has built.
        for (engine::GameObject* b : buildings) {
            if (engine::GameObject* up = b->FindChild("Unlock")) up->SetActive(true);
        }
        vehicle = game::PlayerVehicles::Controlled(*runtime);
        ASSERT_TRUE(vehicle) << "no truck under control";
        nav = engine::NavSystem::ForCurrentRuntime();
    }

    // Whether drive-to finds a way from the truck's start to `target`: the ground the truck fits on within
    // arrival distance of it, reached by a path that squeezes through where the roomy one does not.
    bool Reachable(const engine::Vec3& target) {
        const engine::Vec3 from = vehicle.body->transform().Position();
        const std::optional<engine::Vec3> goal =
            nav->NearestFree(target, vehicle.narrowRadius, game::DriveToCommand::ArriveDistance);
        if (!goal) return false;
        engine::NavQuery q;
        q.agentRadius = vehicle.narrowRadius;
        return nav->FindPath(from, *goal, q).ok();
    }

    std::vector<engine::GameObject*> buildings;
    game::DrivenVehicle vehicle;
    engine::NavSystem* nav = nullptr;
};

TEST_F(SitePathsTest, EveryPadAndLotSpaceIsReachableAndNoBuildingsOwnPoint) {
    ASSERT_GT(buildings.size(), 40u);
    int pads = 0;
    for (engine::GameObject* b : buildings) {
        const std::string name = b->Name();
        for (const char* pad : {"BuyTrigger", "UpgradeTrigger"}) {
            if (const engine::GameObject* p = b->FindChild(pad)) {
                ++pads;
                EXPECT_TRUE(Reachable(p->transform().Position())) << name << "/" << pad;
            }
        }
        // A lot space is the building: the truck parks on its point. Any other building's point is inside it.
        const bool lotSpace = name.find(".Parking") != std::string::npos;
        EXPECT_EQ(Reachable(b->transform().Position()), lotSpace) << name;
    }
    EXPECT_GT(pads, 80);
}

}  // namespace
