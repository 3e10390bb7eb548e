// The navigation service of a runtime: which colliders are obstacles, and a grid that follows the layout
// (a building put up, a wall moved) without rebuilding for anything else.

#include "engine/nav/NavSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::NavFailure;
using engine::NavQuery;
using engine::NavSystem;
using engine::Vec3;

class NavSystemTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        engine::PhysicsSystem::ForCurrentRuntime()->SetGravity({0, 0, 0});
        // A 40 x 40 m ground, its top at 0.
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        nav = NavSystem::ForCurrentRuntime();
        ASSERT_NE(nav, nullptr);
    }
    engine::GameObject* Box(const std::string& name, const Vec3& at, const Vec3& size,
                            engine::GameObject* parent = nullptr) {
        engine::GameObject* go = runtime->CreateObject(name, parent);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
    static NavQuery Agent(float radius) {
        NavQuery q;
        q.agentRadius = radius;
        return q;
    }

    NavSystem* nav = nullptr;
};

TEST_F(NavSystemTest, OnlySolidCollidersNoDynamicBodyCarriesInTheAgentsWayAreObstacles) {
    struct Case {
        const char* what;
        bool blocks;
        void (*make)(engine::GameObject& go);
    };
    const Case cases[] = {
        {"a static box", true, [](engine::GameObject&) {}},
        {"a kinematic body", true,
         [](engine::GameObject& go) { go.AddComponent<engine::Rigidbody>()->isKinematic = true; }},
        {"a dynamic body", false, [](engine::GameObject& go) { go.AddComponent<engine::Rigidbody>(); }},
        {"a trigger", false,
         [](engine::GameObject& go) { go.GetComponent<engine::BoxCollider>()->isTrigger = true; }},
        {"an inactive object", false, [](engine::GameObject& go) { go.SetActive(false); }},
        {"a disabled collider", false,
         [](engine::GameObject& go) { go.GetComponent<engine::BoxCollider>()->SetEnabled(false); }},
        {"a mat flush with the ground", false,
         [](engine::GameObject& go) {
             go.transform().SetPosition({0, 0.02f, 0});
             go.GetComponent<engine::BoxCollider>()->size = {4, 0.04f, 4};
         }},
        {"a beam over the agents' heads", false,
         [](engine::GameObject& go) {
             go.transform().SetPosition({0, 4, 0});
         }},
    };
    for (const Case& c : cases) {
        engine::GameObject* go = Box(c.what, {0, 1, 0}, {4, 2, 4});
        c.make(*go);
        EXPECT_EQ(!nav->IsFree({0, 0, 0}, 0.5f), c.blocks) << c.what;
        const NavFailure want = c.blocks ? NavFailure::GoalBlocked : NavFailure::None;
        EXPECT_EQ(nav->FindPath({-10, 0, 0}, {0, 0, 0}, Agent(0.5f)).failure, want) << c.what;
        runtime->DestroyImmediate(go);
    }
    // A capsule lying along x, turned to lie along z: its ends block, the ground beside it does not.
    engine::GameObject* log = runtime->CreateObject("Log");
    log->transform().SetPosition({5, 0.5f, 5});
    log->transform().SetEulerAngles({0, 90, 0});
    auto* capsule = log->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 6;
    capsule->direction = 0;
    EXPECT_FALSE(nav->IsFree({5, 0, 7.2f}, 0.5f));
    EXPECT_TRUE(nav->IsFree({7.2f, 0, 5}, 0.5f));
}

TEST_F(NavSystemTest, TheGridFollowsTheLayoutAndNothingElse) {
    // A building that is not up yet: a wall between the two points once it is.
    engine::GameObject* building = Box("Building", {0, 1.5f, 0}, {40, 3, 1});
    building->SetActive(false);
    const Vec3 south(0, 0, -8);
    const Vec3 north(0, 0, 8);
    ASSERT_TRUE(nav->FindPath(south, north, Agent(1)).ok());
    const uint64_t builds = nav->BuildCount();

    // Bodies coming and going, and queries, change nothing.
    engine::GameObject* crate = runtime->CreateObject("Crate");
    crate->transform().SetPosition({5, 0.5f, 5});
    crate->AddComponent<engine::Rigidbody>();
    crate->AddComponent<engine::BoxCollider>();
    Frames(3);
    crate->transform().SetPosition({-5, 0.5f, -5});
    runtime->DestroyImmediate(crate);
    EXPECT_TRUE(nav->IsClear(south, north, 1));
    EXPECT_EQ(nav->BuildCount(), builds);

    // Put up: the next query sees it.
    building->SetActive(true);
    EXPECT_NE(nav->LayoutVersion(), nav->BuiltVersion());
    EXPECT_EQ(nav->FindPath(south, north, Agent(1)).failure, NavFailure::NoRoute);
    EXPECT_EQ(nav->BuildCount(), builds + 1);
    EXPECT_EQ(nav->LayoutVersion(), nav->BuiltVersion());

    // Moved along, it leaves a gap at the east end; no frame needs to run first.
    building->transform().SetPosition({-6, 1.5f, 0});
    EXPECT_TRUE(nav->FindPath(south, north, Agent(1)).ok());
    EXPECT_EQ(nav->BuildCount(), builds + 2);

    // Taken down again.
    runtime->DestroyImmediate(building);
    EXPECT_TRUE(nav->IsClear(south, north, 1));
    EXPECT_EQ(nav->BuildCount(), builds + 3);

    // Settings take effect when asked for.
    nav->settings.headroom = 0.01f;
    nav->Invalidate();
    EXPECT_TRUE(nav->Refresh());
    EXPECT_FALSE(nav->Refresh());
}

TEST_F(NavSystemTest, TheGridCoversTheGroundAndPathsStayOnIt) {
    // The ground reaches 20 m from the middle: its edge keeps agents off like a wall, and beyond the margin
    // round it the grid ends.
    const engine::NavPath across = nav->FindPath({-18, 0, -18}, {18, 0, 18}, Agent(1));
    ASSERT_TRUE(across.ok());
    EXPECT_EQ(across.points.size(), 2u);
    EXPECT_TRUE(nav->IsFree({19, 0, 0}, 0.5f));
    EXPECT_FALSE(nav->IsFree({19.6f, 0, 0}, 1));
    EXPECT_FALSE(nav->IsFree({22, 0, 0}, 0.5f));
    EXPECT_EQ(nav->FindPath({0, 0, 0}, {22, 0, 0}, Agent(1)).failure, NavFailure::GoalBlocked);
    EXPECT_EQ(nav->FindPath({0, 0, 0}, {60, 0, 0}, Agent(1)).failure, NavFailure::OutsideArea);
    EXPECT_EQ(nav->ObstacleCount(), 0u);
    // With no collider at all there is no ground to plan over.
    runtime->DestroyImmediate(runtime->Find("Ground"));
    EXPECT_TRUE(nav->Grid().Empty());
    EXPECT_EQ(nav->FindPath({0, 0, 0}, {1, 0, 0}, Agent(1)).failure, NavFailure::OutsideArea);
}

}  // namespace
