// The navigation grid on small fixtures: a 20 x 20 m field (cells of 0.5 m) with walls, gaps, pens and
// pillars, and the paths it finds for agents of a few radii.

#include "engine/nav/NavGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::NavFailure;
using engine::NavFootprint;
using engine::NavGrid;
using engine::NavPath;
using engine::NavQuery;
using engine::Vec2;
using engine::Vec3;

// An axis-aligned rectangle from (x0, z0) to (x1, z1).
NavFootprint NavTestRect(float x0, float z0, float x1, float z1) {
    NavFootprint f;
    f.points = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
    return f;
}

NavQuery NavTestAgent(float radius, float goalTolerance = 0) {
    NavQuery q;
    q.agentRadius = radius;
    q.goalTolerance = goalTolerance;
    return q;
}

class NavGridTest : public ::testing::Test {
  protected:
    // The field runs from (-10, -10) to (10, 10).
    void Build(const std::vector<NavFootprint>& obstacles) {
        grid.Build({-10, -10}, {10, 10}, obstacles, NavGrid::Settings{0.5f, 3});
    }
    // Every leg of the path is clear for `radius`, and no corner comes nearer an obstacle than the radius
    // less half a cell's diagonal.
    void ExpectClear(const NavPath& path, float radius) const {
        ASSERT_TRUE(path.ok());
        ASSERT_GE(path.points.size(), 2u);
        for (size_t i = 1; i < path.points.size(); ++i)
            EXPECT_TRUE(grid.IsClear(path.points[i - 1], path.points[i], radius)) << "leg " << i;
        for (const Vec3& p : path.points)
            EXPECT_GE(grid.Clearance(p), radius - 0.36f) << p.x << ", " << p.z;
    }

    NavGrid grid;
};

// A wall across the whole field at z = 0 with a gap from x = 2 to x = 2 + gap.
std::vector<NavFootprint> NavTestWallWithGap(float gap) {
    return {NavTestRect(-10, -0.25f, 2, 0.25f), NavTestRect(2 + gap, -0.25f, 10, 0.25f)};
}

TEST_F(NavGridTest, OpenGroundGivesTheStraightLine) {
    Build({});
    const NavPath path = grid.FindPath({-8, 1.5f, -8}, {7, 0, 6}, NavTestAgent(1));
    ASSERT_TRUE(path.ok());
    ASSERT_EQ(path.points.size(), 2u);
    EXPECT_EQ(path.points.front(), Vec3(-8, 1.5f, -8));
    EXPECT_EQ(path.points.back(), Vec3(7, 1.5f, 6));  // at the start's height
    EXPECT_NEAR(path.Length(), std::hypot(15.0f, 14.0f), 1e-4f);
}

TEST_F(NavGridTest, AWallIsPassedThroughItsGapIfTheAgentFits) {
    struct Case {
        const char* what;
        float gap;
        float radius;
        NavFailure want;
    };
    const Case cases[] = {
        {"a small agent through a 3 m gap", 3, 0.5f, NavFailure::None},
        {"a 1.2 m agent through a 3 m gap", 3, 1.2f, NavFailure::None},
        {"a 1.6 m agent does not fit a 3 m gap", 3, 1.6f, NavFailure::NoRoute},
        {"no gap at all", 0, 0.5f, NavFailure::NoRoute},
    };
    for (const Case& c : cases) {
        Build(NavTestWallWithGap(c.gap));
        const NavPath path = grid.FindPath({-6, 0, -6}, {-6, 0, 6}, NavTestAgent(c.radius));
        EXPECT_EQ(path.failure, c.want) << c.what;
        if (c.want != NavFailure::None) {
            EXPECT_TRUE(path.points.empty()) << c.what;
            continue;
        }
        ExpectClear(path, c.radius);
        // Round by the gap: a corner on either side of the wall near it, no more.
        EXPECT_LE(path.points.size(), 5u) << c.what;
        bool throughGap = false;
        for (size_t i = 1; i < path.points.size(); ++i) {
            const Vec3 a = path.points[i - 1];
            const Vec3 b = path.points[i];
            if ((a.z < 0) == (b.z < 0)) continue;
            const float x = a.x + (b.x - a.x) * (0 - a.z) / (b.z - a.z);
            throughGap = x > 2 + c.radius - 0.36f && x < 2 + c.gap - c.radius + 0.36f;
        }
        EXPECT_TRUE(throughGap) << c.what;
        EXPECT_GT(path.Length(), 12.0f) << c.what;
        EXPECT_LT(path.Length(), 24.0f) << c.what;
    }
}

TEST_F(NavGridTest, AGoalInsideAnObstacleIsTakenToFreeGroundOnlyWithinTheTolerance) {
    // A 4 x 4 m block in the middle; an agent of 1 m gets no nearer its centre than 3 m.
    Build({NavTestRect(-2, -2, 2, 2)});
    const Vec3 from(-8, 0, 0);
    const Vec3 centre(0, 0, 0);
    EXPECT_EQ(grid.FindPath(from, centre, NavTestAgent(1)).failure, NavFailure::GoalBlocked);
    EXPECT_EQ(grid.FindPath(from, centre, NavTestAgent(1, 2.5f)).failure, NavFailure::GoalBlocked);
    const NavPath path = grid.FindPath(from, centre, NavTestAgent(1, 3.5f));
    ExpectClear(path, 1);
    EXPECT_LE(glm::length(path.points.back() - centre), 3.5f);
    EXPECT_GE(grid.Clearance(path.points.back()), 1.0f);
    EXPECT_EQ(grid.NearestFree(centre, 1, 2.5f), std::nullopt);
    ASSERT_TRUE(grid.NearestFree(centre, 1, 3.5f).has_value());
    EXPECT_TRUE(grid.IsFree(*grid.NearestFree(centre, 1, 3.5f), 1));
    EXPECT_EQ(grid.NearestFree(from, 1, 0), from);
}

TEST_F(NavGridTest, AFencedInGoalHasNoRouteEvenWithFreeGroundAroundIt) {
    // A pen of thin fences round (5, 5); inside it there is room to stand.
    Build({NavTestRect(2, 2, 8, 2.2f), NavTestRect(2, 7.8f, 8, 8), NavTestRect(2, 2, 2.2f, 8),
           NavTestRect(7.8f, 2, 8, 8)});
    const Vec3 inside(5, 0, 5);
    EXPECT_TRUE(grid.IsFree(inside, 1));
    EXPECT_EQ(grid.FindPath({-8, 0, -8}, inside, NavTestAgent(1)).failure, NavFailure::NoRoute);
    // A tolerance that reaches past the fence finds free ground outside the pen, which is not the goal's.
    const NavPath outside = grid.FindPath({-8, 0, -8}, {5, 0, 2.5f}, NavTestAgent(0.5f, 1.5f));
    ExpectClear(outside, 0.5f);
    EXPECT_LT(outside.points.back().z, 2.0f);
    // From inside, the inside is reachable and the outside is not.
    EXPECT_TRUE(grid.FindPath({4, 0, 4}, {6, 0, 6}, NavTestAgent(1)).ok());
    EXPECT_EQ(grid.FindPath(inside, {-8, 0, -8}, NavTestAgent(1)).failure, NavFailure::NoRoute);
    EXPECT_TRUE(grid.Connected({4, 0, 4}, {6, 0, 6}, 1));
    EXPECT_FALSE(grid.Connected({4, 0, 4}, {-8, 0, -8}, 1));
}

TEST_F(NavGridTest, TheStartMayStandInItsOwnClearanceButNotInsideAnObstacle) {
    Build({NavTestRect(-10, -0.25f, 10, 0.25f)});
    NavQuery q = NavTestAgent(1.5f);
    // Pressed against the wall: 0.6 m from it, moved out onto free ground first.
    const NavPath path = grid.FindPath({0, 0, 0.85f}, {0, 0, 8}, q);
    ExpectClear(path, 1.5f);
    EXPECT_GE(path.points.front().z, 1.7f);
    EXPECT_EQ(grid.FindPath({0, 0, 0}, {0, 0, 8}, q).failure, NavFailure::StartBlocked);
    q.startTolerance = 0.5f;
    EXPECT_EQ(grid.FindPath({0, 0, 0.85f}, {0, 0, 8}, q).failure, NavFailure::StartBlocked);
    EXPECT_EQ(grid.FindPath({0, 0, 20}, {0, 0, 8}, q).failure, NavFailure::OutsideArea);
    EXPECT_EQ(grid.FindPath({0, 0, 8}, {30, 0, 8}, q).failure, NavFailure::OutsideArea);
    NavGrid empty;
    EXPECT_EQ(empty.FindPath({0, 0, 0}, {1, 0, 1}, q).failure, NavFailure::OutsideArea);
}

TEST_F(NavGridTest, ADiagonalStepNeverSqueezesBetweenTwoCornersThatTouch) {
    // Two blocks meeting at (0, 0) corner to corner, and a wall that closes everything else: the only way
    // from the south-east quarter to the north-west one would be through the touching corners.
    Build({NavTestRect(-10, -10, 0, 0), NavTestRect(0, 0, 10, 10)});
    EXPECT_EQ(grid.FindPath({5, 0, -5}, {-5, 0, 5}, NavTestAgent(0.25f)).failure, NavFailure::NoRoute);
    EXPECT_FALSE(grid.IsClear({5, 0, -5}, {-5, 0, 5}, 0.25f));
}

TEST_F(NavGridTest, ClearanceIsTheDistanceToEachKindOfFootprint) {
    NavFootprint circle;
    circle.kind = NavFootprint::Kind::Circle;
    circle.points = {{-5, -5}};
    circle.radius = 1;
    NavFootprint capsule;
    capsule.kind = NavFootprint::Kind::Capsule;
    capsule.points = {{3, -6}, {7, -6}};
    capsule.radius = 0.5f;
    // A square turned 45 degrees round (5, 5), corners 2 m from its centre.
    NavFootprint diamond;
    diamond.points = {{5, 3}, {7, 5}, {5, 7}, {3, 5}};
    Build({circle, capsule, diamond});
    struct Case {
        const char* what;
        Vec3 at;  // cell centres, so the clearance is exact
        float want;
    };
    const Case cases[] = {
        {"inside the circle", {-4.75f, 0, -4.75f}, 0},
        {"beside the circle", {-2.25f, 0, -4.75f}, std::hypot(2.75f, 0.25f) - 1},
        {"beside the capsule's side", {5.25f, 0, -4.25f}, 1.25f},
        {"beyond the capsule's end", {8.75f, 0, -5.75f}, std::hypot(1.75f, 0.25f) - 0.5f},
        {"inside the diamond", {5.25f, 0, 5.25f}, 0},
        {"off the diamond's corner", {7.75f, 0, 5.25f}, std::hypot(0.75f, 0.25f)},
        {"off the diamond's edge", {6.75f, 0, 6.75f}, (6.75f + 6.75f - 12) / std::sqrt(2.0f)},
        {"far from everything: the cap", {-7.75f, 0, 7.75f}, 3},
        {"off the grid", {11, 0, 0}, -1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(grid.Clearance(c.at), c.want, 1e-4f) << c.what;
}

TEST_F(NavGridTest, CornersArePulledTightRoundAPillar) {
    // A pillar between start and goal: the path bends round one side with a corner or two, not a staircase
    // of cells.
    NavFootprint pillar;
    pillar.kind = NavFootprint::Kind::Circle;
    pillar.points = {{0, 0}};
    pillar.radius = 2;
    Build({pillar});
    const NavPath path = grid.FindPath({-8, 0, 0.1f}, {8, 0, 0.1f}, NavTestAgent(1));
    ExpectClear(path, 1);
    EXPECT_LE(path.points.size(), 5u);
    // The tight way round a 3 m circle from 8 m off: two tangents and the arc between them.
    const float tangent = std::sqrt(64.0f - 9.0f);
    const float arc = 3 * (3.14159265f - 2 * std::acos(3.0f / 8.0f));
    EXPECT_LT(path.Length(), 2 * tangent + arc + 1.0f);
}

TEST_F(NavGridTest, BadFootprintsAndBoundsAreLeftOut) {
    NavFootprint bad = NavTestRect(-1, -1, 1, 1);
    bad.points[2].x = std::nanf("");
    NavFootprint empty;
    Build({bad, empty});
    EXPECT_EQ(grid.Clearance({0, 0, 0}), 3);
    EXPECT_TRUE(grid.FindPath({-5, 0, 0}, {5, 0, 0}, NavTestAgent(1)).ok());
    grid.Build({1, 1}, {1, 5}, {}, {});
    EXPECT_TRUE(grid.Empty());
    EXPECT_EQ(grid.FindPath({1, 0, 2}, {1, 0, 3}, NavTestAgent(1)).failure, NavFailure::OutsideArea);
    EXPECT_EQ(grid.FindPath({std::nanf(""), 0, 0}, {1, 0, 3}, NavTestAgent(1)).failure,
              NavFailure::OutsideArea);
    // Points far off the grid, or not numbers at all, find nothing near them.
    Build({});
    EXPECT_EQ(grid.NearestFree({std::nanf(""), 0, 0}, 1, 5), std::nullopt);
    EXPECT_EQ(grid.NearestFree({1e30f, 0, -1e30f}, 1, 1e30f), std::nullopt);
    EXPECT_FALSE(grid.IsClear({0, 0, 0}, {1e30f, 0, 0}, 1));
}

}  // namespace
