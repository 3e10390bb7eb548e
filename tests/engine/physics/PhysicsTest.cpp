// Queries of the Physics facade: ray casts by layer mask and trigger option, overlaps, and queries seeing
// transforms that game code moved.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::Physics;
using engine::QueryTriggers;
using engine::Vec3;

// A null reference reads as "none", so a wrong miss shows up as a failed string comparison instead
// of a null dereference.
std::string NameOf(const engine::Ref<engine::Collider>& c) {
    return c ? c->Name() : "none";
}

// Keeps the order the query returned, so comparing the result with a list checks the order as well
// as the set of colliders.
std::vector<std::string> Names(const std::vector<engine::Collider*>& cs) {
    std::vector<std::string> out;
    for (engine::Collider* c : cs)
        out.push_back(c->Name());
    return out;
}

// A stack of 2 m boxes under a ray cast straight down from (0, 20, 0): the tops are at
//   Lid 12 (layer 8, on the kinematic body "Crate"), Hidden 9 (IgnoreRaycast), Zone 6 (a trigger),
//   Water 3 (layer Water), Ground 0.5 (a 1 m slab, Default).
class PhysicsTest : public physicstest::PhysicsFixture {
  protected:
    // The order of creation matters: the overlap test expects colliders in the order they entered
    // the world, which is Ground, Water, Zone, Hidden, Lid. Adding or reordering objects here
    // changes those lists.
    void SetUp() override {
        PhysicsFixture::SetUp();
        // Layer names are static state shared with other tests, so they are reset here and again
        // in TearDown. Otherwise "Props" on layer 8 would leak out.
        engine::Layers::ResetNames();
        engine::Layers::SetName(8, "Props");
        // Centred on y 0 and 1 m high, its top is at 0.5, which puts it 19.5 m below the ray's
        // origin at y 20.
        Box(Object("Ground", {0, 0, 0}), {20, 1, 20});
        engine::GameObject* water = Object("Water", {0, 2, 0});
        water->SetLayer(engine::Layers::NameToLayer("Water"));
        Box(water, {2, 2, 2});
        Box(Object("Zone", {0, 5, 0}), {2, 2, 2}, true);
        engine::GameObject* hidden = Object("Hidden", {0, 8, 0});
        hidden->SetLayer(engine::Layers::NameToLayer("IgnoreRaycast"));
        Box(hidden, {2, 2, 2});
        // The body sits on the parent and the collider on the child, so a hit has to report Lid as
        // the collider but Crate's body as the rigidbody.
        engine::GameObject* crate = Object("Crate", {0, 11, 0});
        crateBody = Body(crate, true);
        engine::GameObject* lid = Object("Lid", {0, 11, 0}, crate);
        lid->SetLayer(8);
        Box(lid, {2, 2, 2});
    }
    void TearDown() override {
        engine::Layers::ResetNames();
        PhysicsFixture::TearDown();
    }
    engine::Rigidbody* crateBody = nullptr;
};

// The same ray runs for every row; only mask, trigger option and length differ, so a row's result
// depends on filtering alone.
TEST_F(PhysicsTest, RaycastByLayerMask) {
    struct Case {
        const char* name;
        // Bit n selects layer n: 1u is layer 0 (Default), and 1u << 2 is IgnoreRaycast.
        uint32_t mask;
        QueryTriggers triggers;
        float maxDistance;
        std::string hit;  // "" for none
        float distance;
    };
    const uint32_t water = 1u << engine::Layers::NameToLayer("Water");
    // Distances are 20 minus the top of the expected box. For example, mask 1u leaves Zone (top 6)
    // and Ground (top 0.5): ignoring triggers gives Ground at 19.5, colliding with them gives Zone
    // at 14. The two length rows bracket Water's 17 m with 16.5 and 17.5.
    const std::vector<Case> cases = {
        {"default layers: the body's collider first", Physics::DefaultRaycastLayers, QueryTriggers::Ignore,
         Physics::Infinity, "Lid", 8},
        {"IgnoreRaycast only when asked for", 1u << 2, QueryTriggers::Ignore, Physics::Infinity, "Hidden",
         11},
        {"Default skips the trigger", 1u, QueryTriggers::Ignore, Physics::Infinity, "Ground", 19.5f},
        {"Default with triggers", 1u, QueryTriggers::Collide, Physics::Infinity, "Zone", 14},
        {"Water by name", engine::Layers::GetMask({"Water"}), QueryTriggers::Ignore, Physics::Infinity,
         "Water", 17},
        {"too short", 1u | water, QueryTriggers::Ignore, 16.5f, "", 0},
        {"just long enough", 1u | water, QueryTriggers::Ignore, 17.5f, "Water", 17},
        {"no layers", 0u, QueryTriggers::Collide, Physics::Infinity, "", 0},
        {"a layer nothing is on", 1u << 30, QueryTriggers::Collide, Physics::Infinity, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RaycastHit hit;
        const bool any = Physics::Raycast({0, 20, 0}, {0, -1, 0}, c.maxDistance, c.mask, &hit, c.triggers);
        EXPECT_EQ(any, !c.hit.empty());
        // After a miss there is no hit to compare, and the row's distance is only a filler.
        if (!any) continue;
        EXPECT_EQ(NameOf(hit.collider), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray points straight down, so the hit height is the origin's height less the
        // distance: Lid at 8 m gives y 12.
        EXPECT_NEAR(hit.point.y, 20 - c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        // Lid is the only collider here with a body above it; the others are static and must
        // report no rigidbody.
        EXPECT_EQ(hit.rigidbody.Get(), c.hit == "Lid" ? crateBody : nullptr);
    }
}

// The expected order is the exact reverse of creation order, so it can only come from sorting by
// distance. The direction has length 2, which shows that it need not be a unit vector.
TEST_F(PhysicsTest, RaycastAllIsNearestFirst) {
    std::vector<std::string> names;
    for (const engine::RaycastHit& h : Physics::RaycastAll({0, 20, 0}, {0, -2, 0}, Physics::Infinity,
                                                           Physics::AllLayers, QueryTriggers::Collide))
        names.push_back(NameOf(h.collider));
    EXPECT_EQ(names, (std::vector<std::string>{"Lid", "Hidden", "Zone", "Water", "Ground"}));
    EXPECT_TRUE(Physics::RaycastAll({0, 20, 0}, {0, 1, 0}).empty()) << "nothing above";
}

// The valid form of this ray would hit Lid, so each miss is due to its one bad argument: a zero
// direction, a negative length, a NaN length or a NaN origin.
TEST_F(PhysicsTest, BadRaysFindNothing) {
    EXPECT_FALSE(Physics::Raycast({0, 20, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, -1));
    EXPECT_FALSE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, std::nanf("")));
    EXPECT_FALSE(Physics::Raycast({std::nanf(""), 20, 0}, {0, -1, 0}));
}

// Overlaps skip triggers by default, as ray casts do, but their default mask does include the
// IgnoreRaycast layer: the tall box, spanning y -0.5 to 12.5, finds Hidden and leaves out Zone.
TEST_F(PhysicsTest, OverlapsByLayerAndTriggers) {
    // The sphere spans y 4.5 to 5.5, between Water's top at 3 and Hidden's bottom at 7, so it
    // touches Zone alone.
    EXPECT_TRUE(Physics::OverlapSphere({0, 5, 0}, 0.5f).empty()) << "only the trigger is there";
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 5, 0}, 0.5f, Physics::AllLayers, QueryTriggers::Collide)),
              (std::vector<std::string>{"Zone"}));
    // A tall box through the whole stack: colliders in the order they entered the world.
    EXPECT_EQ(Names(Physics::OverlapBox({0, 6, 0}, {0.5f, 6.5f, 0.5f})),
              (std::vector<std::string>{"Ground", "Water", "Hidden", "Lid"}));
    // The same volume with a mask: Ground and Hidden drop out, and the rest keep their world order
    // whatever order the mask names them in.
    EXPECT_EQ(Names(Physics::OverlapBox({0, 6, 0}, {0.5f, 6.5f, 0.5f}, engine::Quat(1, 0, 0, 0),
                                        engine::Layers::GetMask({"Props", "Water"}))),
              (std::vector<std::string>{"Water", "Lid"}));
    // At x 5 the sphere is clear of the stack, whose boxes end at x 1. Its lowest point is 0.9 -
    // 0.5 = 0.4, just under the slab's top at 0.5; the next check, at height 2, only reaches down
    // to 1.5.
    EXPECT_EQ(Names(Physics::OverlapSphere({5, 0.9f, 5}, 0.5f)), (std::vector<std::string>{"Ground"}));
    EXPECT_TRUE(Physics::OverlapSphere({5, 2, 5}, 0.5f).empty());
    // A negative radius gives an empty result and a log entry, not a failure.
    EXPECT_TRUE(Physics::OverlapSphere({5, 1, 5}, -1).empty());
    EXPECT_TRUE(engine::Log::Contains("OverlapSphere: radius must be above 0"));
}

TEST_F(PhysicsTest, QueriesSeeMovedTransformsScaleAndBodyRotation) {
    // A static collider moved by game code is found where it now is.
    engine::GameObject* post = Object("Post", {30, 0, 0});
    // The post stands at x 30, well past the ground slab's edge at x 10, so a ray there can only
    // hit the post.
    Box(post, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({30, 10, 0}, {0, -1, 0}));
    // No sync call follows: with auto sync on, the next query has to pick the move up by itself.
    // Both the old and the new place are checked, so a stale copy would be noticed.
    post->transform().SetPosition({40, 0, 0});
    EXPECT_FALSE(Physics::Raycast({30, 10, 0}, {0, -1, 0}));
    EXPECT_TRUE(Physics::Raycast({40, 10, 0}, {0, -1, 0}));
    // Without auto sync a query sees the world as of the last sync.
    Physics::SetAutoSyncTransforms(false);
    post->transform().SetPosition({30, 0, 0});
    // The transform is back at x 30, but the physics world still holds the post at x 40 until
    // SyncTransforms runs.
    EXPECT_FALSE(Physics::Raycast({30, 10, 0}, {0, -1, 0}));
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({30, 10, 0}, {0, -1, 0}));
    // Auto sync is a static setting, and the queries below follow changes without calling
    // SyncTransforms, so it has to be on again here.
    Physics::SetAutoSyncTransforms(true);

    // A body scaled 2x with a part 1 m out along x: the part's centre is at x + 2 and it is 2 m tall.
    engine::GameObject* arm = Object("Arm", {-30, 0, 0});
    arm->transform().SetLocalScale({2, 2, 2});
    engine::Rigidbody* rb = Body(arm, true);
    engine::GameObject* hand = runtime->CreateObject("Hand", arm);
    // The offset is local, so the parent's scale doubles it: world x is -30 + 2 * 1 = -28. The 1 m
    // box becomes 2 m high, with its top at y 1.
    hand->transform().SetLocalPosition({1, 0, 0});
    Box(hand, {1, 1, 1});
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-28, 10, 0}, {0, -1, 0}, 20, Physics::AllLayers, &hit));
    EXPECT_EQ(NameOf(hit.collider), "Hand");
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.collider->attachedRigidbody(), rb);
    // Turned a quarter about y, the part swings from +x to -z.
    rb->SetRotation(engine::math::Euler({0, 90, 0}));
    // 9.5 m would have reached the part's top, 9 m below the origin, so this miss shows that the
    // part has left and not that the ray is short.
    EXPECT_FALSE(Physics::Raycast({-28, 10, 0}, {0, -1, 0}, 9.5f));
    ASSERT_TRUE(Physics::Raycast({-30, 10, -2}, {0, -1, 0}, 20, Physics::AllLayers, &hit));
    EXPECT_EQ(NameOf(hit.collider), "Hand");
    // Without its body the part is a static collider where it is.
    rb->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({-30, 10, -2}, {0, -1, 0}, 20, Physics::AllLayers, &hit));
    EXPECT_EQ(hit.collider->attachedRigidbody(), nullptr);
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
}

// A collider belongs to the nearest body found through its parents, so changing the parent has to
// move it between static and attached without any call to physics.
TEST_F(PhysicsTest, ReparentingJoinsAndLeavesBodies) {
    engine::GameObject* cart = Object("Cart", {0, 0, -30});
    engine::Rigidbody* rb = Body(cart, true);
    engine::GameObject* load = Object("Load", {3, 0, -30});
    Box(load, {1, 1, 1});
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, -30}, {0, -1, 0}, 20, Physics::AllLayers, &hit));
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
    // Reparenting keeps the world position: the same ray still hits the load, but now reports the
    // cart's body.
    load->SetParent(cart);
    ASSERT_TRUE(Physics::Raycast({3, 10, -30}, {0, -1, 0}, 20, Physics::AllLayers, &hit));
    EXPECT_EQ(hit.rigidbody.Get(), rb);
    // It moves with the cart now.
    rb->SetPosition({0, 0, -35});
    EXPECT_TRUE(Physics::Raycast({3, 10, -35}, {0, -1, 0}));
    // Detached, the load stays at z -35 while the cart goes on to -40. Were it still attached it
    // would follow, and the ray below would miss.
    load->SetParent(nullptr);
    rb->SetPosition({0, 0, -40});
    ASSERT_TRUE(Physics::Raycast({3, 10, -35}, {0, -1, 0}, 20, Physics::AllLayers, &hit));
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
}

// Shape fields are plain members with no setter, so the next query has to notice the change
// itself.
TEST_F(PhysicsTest, ChangedShapeFieldsTakeEffect) {
    engine::GameObject* pad = Object("Pad", {0, 0, 30});
    engine::BoxCollider* box = Box(pad, {1, 1, 1});
    // The 1 m pad ends at z 30.5, short of the ray at z 31. Made 4 m deep below, it reaches z 32.
    EXPECT_FALSE(Physics::Raycast({0, 10, 31}, {0, -1, 0}));
    box->size = {4, 1, 4};
    EXPECT_TRUE(Physics::Raycast({0, 10, 31}, {0, -1, 0}));
    box->center = {0, 2, 0};
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 31}, {0, -1, 0}, 20, Physics::AllLayers, &hit));
    // The centre is raised by 2 and half the height is 0.5, so the top is at 2.5.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    box->isTrigger = true;
    EXPECT_FALSE(Physics::Raycast({0, 10, 31}, {0, -1, 0}));
    EXPECT_TRUE(
        Physics::Raycast({0, 10, 31}, {0, -1, 0}, 20, Physics::AllLayers, nullptr, QueryTriggers::Collide));
    // Bad sizes are logged and made small rather than breaking the world.
    box->size = {-1, 1, 1};
    // Triggers are included, so the miss does not come from isTrigger: with a depth of 1 again,
    // the pad ends at z 30.5.
    EXPECT_FALSE(
        Physics::Raycast({0, 10, 31}, {0, -1, 0}, 20, Physics::AllLayers, nullptr, QueryTriggers::Collide));
    EXPECT_TRUE(engine::Log::Contains("BoxCollider on 'Pad': size must be above 0"));
}

}  // namespace
