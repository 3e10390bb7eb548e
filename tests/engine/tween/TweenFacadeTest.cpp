// What each kind of tween does to its object or value.

#include "engine/tween/TweenFacade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::PathOptions;
using engine::PathSpace;
using engine::Quat;
using engine::RotateMode;
using engine::SplineKind;
using engine::Tween;
using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;
namespace tween = engine::tween;

// Starts one kind of tween per test, advances the runtime by a fixed number of frames and compares
// the object's transform, or a captured local variable, with values worked out by hand. The base
// fixture supplies the runtime and its tween manager. At the default 1/60 s a frame, 60 steps
// cover a one-second tween. Checks partway through need a linear ease, so that progress equals
// elapsed time over duration. End values are mostly compared exactly, because a finished tween
// must land on its target and not merely near it.
class TweenFacadeTest : public testsupport::TweenFixture {
  protected:
    // The base must run first: Make creates the object through the runtime that the base sets up.
    void SetUp() override {
        TweenFixture::SetUp();
        owner = Make("Owner");
    }
    // Runs after every test here, so that the seeds set by the shake test don't carry over into
    // later ones.
    void TearDown() override {
        engine::Random::Unseed();
        TweenFixture::TearDown();
    }
    // Passed as the owner of the tweens that only call a getter and a setter and so have no object
    // of their own to move.
    GameObject* owner = nullptr;
};

// The tolerance holds for each axis by itself. It suits values that went through trigonometry or
// fractions of a duration.
void ExpectVec3Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TweenFacadeTest, JumpRisesByItsPowerAtTheMiddleOfEachHop) {
    GameObject* go = Make("Jumper");
    // Two hops of power 3 while moving from the origin to (4, 2, 0): the line under the hops climbs y = x
    // / 2.
    tween::Jump(go, Vec3(4, 2, 0), 3, 2, 1).SetEase(Ease::Linear);
    // Subtracting p.x / 2 removes the climbing line and leaves the height of the hop alone. Frames
    // 15 and 45 fall exactly on the two tops, so the highest sample can be held to 3 within 0.001.
    float highest = 0;
    for (int f = 1; f <= 60; ++f) {
        Step();
        const Vec3 p = go->transform().Position();
        highest = std::max(highest, p.y - p.x / 2);
        EXPECT_EQ(p.z, 0.0f);
        // A quarter of the way x is 1 and the line is at 0.5, so the full power of 3 gives 3.5. At
        // frame 45 x is 3 and the line is at 1.5, which gives 4.5.
        if (f == 15) ExpectVec3Near(p, Vec3(1, 3.5f, 0));  // top of the first hop
        if (f == 30) ExpectVec3Near(p, Vec3(2, 1, 0));     // landed between the hops
        if (f == 45) ExpectVec3Near(p, Vec3(3, 4.5f, 0));  // top of the second hop
    }
    EXPECT_NEAR(highest, 3.0f, 1e-3f);
    EXPECT_EQ(go->transform().Position(), Vec3(4, 2, 0));
}

// Compares forward vectors and not Euler angles, since one orientation has many angle triples: a
// yaw of -45 equals one of 315. A forward vector can't count whole turns, though, so each case is
// also checked partway, where the modes differ.
TEST_F(TweenFacadeTest, RotationModes) {
    // Forward of a yaw (degrees about +y): +z turned towards +x.
    const auto yaw = [](float degrees) {
        // A yaw of 0 gives (0, 0, 1) and a yaw of 90 gives (1, 0, 0).
        return Vec3(std::sin(degrees * math::Deg2Rad), 0, std::cos(degrees * math::Deg2Rad));
    };
    struct Case {
        const char* name;
        RotateMode mode;
        float startYaw;
        Vec3 to;
        bool relative;
        // The expected yaw is the start plus the turn times checkFrame / 60. For the 720 degree
        // turn, frame 15 gives 180 and frame 8 gives 96. Both are needed: 180 looks the same
        // whichever way the object turns, while 96 also proves the direction.
        int checkFrame;  // of a 1 s linear tween at 60 frames a second
        float yawThen;
        float yawAtEnd;
    };
    const Case cases[] = {
        {"fast goes the short way", RotateMode::Fast, 0, Vec3(0, 270, 0), false, 30, -45, 270},
        {"fast relative", RotateMode::Fast, 90, Vec3(0, 60, 0), true, 30, 120, 150},
        {"beyond 360 turns twice", RotateMode::FastBeyond360, 0, Vec3(0, 720, 0), false, 15, 180, 0},
        {"beyond 360 at an eighth", RotateMode::FastBeyond360, 0, Vec3(0, 720, 0), false, 8, 96, 0},
        {"add turns by the angles", RotateMode::Add, 90, Vec3(0, 90, 0), false, 30, 135, 180},
        {"add past a half turn", RotateMode::Add, 0, Vec3(0, 300, 0), false, 30, 150, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Make("Turner");
        go->transform().SetEulerAngles(Vec3(0, c.startYaw, 0));
        // The mode decides how the target is read. From 0 to 270, Fast turns by -90 and is at -45
        // halfway; Add with 300 really turns by 300 and is at 150 halfway.
        tween::Rotate(go, c.to, 1, c.mode).SetRelative(c.relative).SetEase(Ease::Linear);
        Step(c.checkFrame);
        ExpectVec3Near(go->transform().Forward(), yaw(c.yawThen), 1e-3f);
        // Runs the rest of the second, so that the end is checked at frame 60 whatever the check
        // frame was.
        Step(60 - c.checkFrame);
        ExpectVec3Near(go->transform().Forward(), yaw(c.yawAtEnd), 1e-4f);
    }
}

TEST_F(TweenFacadeTest, LocalRotateAndLookAt) {
    GameObject* parent = Make("Parent");
    parent->transform().SetEulerAngles(Vec3(0, 90, 0));
    // The parent's yaw of 90 makes local and world rotation differ. The child must end at 90
    // locally but at 180 in the world, which is a forward of -z.
    GameObject* child = runtime->CreateObject("Child", parent);
    tween::LocalRotate(child, Vec3(0, 90, 0), 0.5f);
    GameObject* looker = Make("Looker", Vec3(1, 0, 1));
    // The target shares x and y with the looker, so the direction to it is (0, 0, -10), again a
    // forward of -z. Only the end is checked, so the default ease doesn't matter.
    tween::LookAt(looker, Vec3(1, 0, -9), 0.5f);
    Step(30);
    ExpectVec3Near(child->transform().Forward(), Vec3(0, 0, -1));  // its parent's quarter turn plus its own
    ExpectVec3Near(child->transform().LocalEulerAngles(), Vec3(0, 90, 0), 1e-3f);
    ExpectVec3Near(looker->transform().Forward(), Vec3(0, 0, -1));
}

// Runs each kind with and without fading out for three seeds, 18 shakes in all. Each must move
// visibly, stay within its bounds and then restore the starting pose.
TEST_F(TweenFacadeTest, ShakesReturnExactlyToTheirStart) {
    enum class What { Position, Rotation, Scale };
    const Vec3 startPosition(1, 2, 3);
    const Quat startRotation = math::Euler(Vec3(10, 20, 30));
    const Vec3 startScale(1, 2, 1);
    for (What what : {What::Position, What::Rotation, What::Scale}) {
        for (bool fadeOut : {true, false}) {
            for (uint64_t seed : {1u, 2u, 3u}) {
                SCOPED_TRACE(testing::Message()
                             << "kind " << int(what) << " fade " << fadeOut << " seed " << seed);
                // Seeded before the shake is made, so that a failing combination named by the
                // trace can be run again with the same random numbers.
                engine::Random::SetSeed(seed);
                GameObject* go = Make("Shaker", startPosition);
                go->transform().SetLocalRotation(startRotation);
                go->transform().SetLocalScale(startScale);
                const float strength = what == What::Rotation ? 30.0f : 2.0f;
                Tween t;
                if (what == What::Position) t = tween::ShakePosition(go, 0.5f, strength, 40, 90, fadeOut);
                if (what == What::Rotation) t = tween::ShakeRotation(go, 0.5f, strength, 40, 90, fadeOut);
                if (what == What::Scale) t = tween::ShakeScale(go, 0.5f, strength, 40, 90, fadeOut);
                // With a linear ease the fade follows elapsed time, which the bound for the last
                // quarter relies on.
                t.SetEase(Ease::Linear);
                // How far it is from its start: in units, or in degrees for a rotation.
                const auto offset = [&] {
                    const engine::Transform& tr = go->transform();
                    if (what == What::Position) return glm::length(tr.LocalPosition() - startPosition);
                    if (what == What::Scale) return glm::length(tr.LocalScale() - startScale);
                    // The angle between the two rotations is one number that can be held against
                    // the strength, whatever the axis of the shake.
                    return math::Angle(tr.LocalRotation(), startRotation);
                };
                float widest = 0, widestLate = 0;
                for (int f = 1; f <= 120; ++f) {
                    // 120 frames of 1/240 s make up the 0.5 s. The fine steps sample the shake
                    // more densely than the default frame would.
                    Step(1, 1.0 / 240);
                    // The last frame ends the shake and is checked exactly below, so it is kept
                    // out of the extremes.
                    if (f == 120) break;
                    widest = std::max(widest, offset());
                    // Frame 90 of 120 is three quarters through, where a linear fade has a quarter
                    // of the strength left.
                    if (f >= 90) widestLate = std::max(widestLate, offset());
                }
                // A shake never goes further than its strength (three Euler turns add up to at most sqrt(3)
                // times as much); dying away, the last quarter stays within a quarter of it.
                const float reach = what == What::Rotation ? std::sqrt(3.0f) * strength : strength;
                // Guards against a shake that hardly moves, which would pass all the upper bounds.
                EXPECT_GT(widest, 0.3f * strength);
                // For a rotation of strength 30 the bound is about 52 degrees, and about 13 in the
                // faded last quarter. The factor 1.001 leaves room for rounding.
                EXPECT_LE(widest, reach * 1.001f);
                if (fadeOut) {
                    EXPECT_LE(widestLate, reach * 0.25f * 1.001f);
                }
                EXPECT_FALSE(t.IsActive());
                EXPECT_EQ(go->transform().LocalPosition(), startPosition);
                EXPECT_EQ(go->transform().LocalScale(), startScale);
                const Quat end = go->transform().LocalRotation();
                // A quaternion and its negation are the same rotation, so a dot product of -1 is
                // as good as 1.
                EXPECT_NEAR(std::abs(glm::dot(end, startRotation)), 1.0f, 1e-6f);
                runtime->DestroyImmediate(go);
            }
        }
    }
}

TEST_F(TweenFacadeTest, CountersRoundToTheNearestInteger) {
    struct Case {
        int from, to;
        int frame;  // of a 1 s linear count
        int expected;
    };
    // The fraction is frame / 60: 0 to 38 at frame 12 is 38 * 0.2 = 7.6, shown as 8. The last row
    // spans -4000000000, which doesn't fit in a 32-bit int, so the difference must not be taken in
    // that type.
    const Case cases[] = {
        {0, 38, 12, 8},                   // 7.6
        {0, -38, 12, -8},                 // -7.6
        {100, 0, 6, 90},                  // 90, however the float lands
        {0, 1234567891, 30, 617283946},   // 617283945.5: beyond a float's precision
        {0, 1234567891, 60, 1234567891},  // and exactly the end
        {2000000000, -2000000000, 60, -2000000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " at frame " << c.frame);
        // Starts at a value that no row expects, so a setter that never ran makes the check fail.
        int shown = c.from - 1;
        tween::Count(owner, c.from, c.to, 1, [&](int v) { shown = v; }).SetEase(Ease::Linear);
        Step(c.frame);
        EXPECT_EQ(shown, c.expected);
        // Rows checked before frame 60 leave their count running, and its setter refers to this
        // iteration's `shown`. It must be gone before that variable is.
        tween::KillAll();
    }
    int coins = 5;
    // The start comes from the getter: a quarter of the way from 5 to 15 is 7.5.
    tween::To(
        owner, [&] { return coins; }, [&](int v) { coins = v; }, 15, 1)
        .SetEase(Ease::Linear);
    Step(15);
    EXPECT_EQ(coins, 8);  // 7.5 rounds away from zero
}

TEST_F(TweenFacadeTest, ValueTweensReachTheirEndValues) {
    float f = 0;
    Vec2 v2(0);
    Vec3 v3(0);
    Color colour(0, 0, 0, 0);
    Color tint(1, 1, 1, 1);
    Vec2 anchor(10, 10);
    tween::To(
        owner, [&] { return f; }, [&](float v) { f = v; }, 0.3f, 0.5f);
    tween::To(
        owner, [&] { return v2; }, [&](const Vec2& v) { v2 = v; }, Vec2(1.5f, -2), 0.5f);
    tween::To(
        owner, [&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3(0.1f, 0.2f, 0.7f), 0.5f);
    tween::To(
        owner, [&] { return colour; }, [&](const Color& c) { colour = c; }, Color(0.2f, 0.4f, 0.6f, 0.8f),
        0.5f);
    // The only linear tween of the group, because it alone is checked halfway: green falls from 1
    // to 0 and is 0.5 at frame 15.
    tween::ColorTo(
        owner, [&] { return tint; }, [&](const Color& c) { tint = c; }, Color(1, 0, 0, 1), 0.5f)
        .SetEase(Ease::Linear);
    tween::AnchorPos(
        owner, [&] { return anchor; }, [&](const Vec2& v) { anchor = v; }, Vec2(-30, 40), 0.5f);
    Step(15);
    EXPECT_NEAR(tint.g, 0.5f, 1e-4f);
    Step(15);
    // Exact comparison: start plus difference may round to a neighbouring float, but the end value
    // itself must arrive.
    EXPECT_EQ(f, 0.3f);
    EXPECT_EQ(v2, Vec2(1.5f, -2));
    EXPECT_EQ(v3, Vec3(0.1f, 0.2f, 0.7f));
    EXPECT_EQ(colour, Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(tint, Color(1, 0, 0, 1));
    EXPECT_EQ(anchor, Vec2(-30, 40));
}

TEST_F(TweenFacadeTest, FadeChangesOnlyTheAlpha) {
    Color colour(0.9f, 0.8f, 0.7f, 1);
    tween::Fade(
        owner, [&] { return colour; }, [&](const Color& c) { colour = c; }, 0, 1)
        .SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
    // The setter takes a whole colour, so the fade has to read the current colour again in each
    // frame and replace just its alpha. With a colour remembered from the start, red would jump
    // back to 0.9.
    colour.r = 0.1f;  // someone else changes the colour meanwhile
    Step(30);
    EXPECT_EQ(colour, Color(0.1f, 0.8f, 0.7f, 0));
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct PathCase {
    const char* name;
    SplineKind spline;
    bool closed;
};

class PathTest : public TweenFacadeTest, public testing::WithParamInterface<PathCase> {};

TEST_P(PathTest, PassesThroughItsPointsAtEvenSpeedFacingAlongIt) {
    const PathCase& c = GetParam();
    const std::vector<Vec3> points = {Vec3(5, 0, 0), Vec3(5, 1, 5), Vec3(0, 0, 5)};
    GameObject* go = Make("Runner");
    PathOptions options;
    options.spline = c.spline;
    options.closed = c.closed;
    options.lookAhead = 0.01f;
    // The path runs from the object's position, the origin, through the three points. It takes 2
    // s, which is the 480 frames of 1/240 s below.
    tween::Path(go, points, 2, options).SetEase(Ease::Linear);
    // Index 0 holds the pose before the first frame, so both lists end up with 481 entries, and
    // equal indices belong to the same moment.
    std::vector<Vec3> trail{go->transform().Position()};
    std::vector<Vec3> facing{go->transform().Forward()};
    for (int f = 0; f < 480; ++f) {
        Step(1, 1.0 / 240);
        trail.push_back(go->transform().Position());
        facing.push_back(go->transform().Forward());
    }
    for (const Vec3& p : points) {
        float nearest = 1e9f;
        for (const Vec3& q : trail)
            nearest = std::min(nearest, glm::length(q - p));
        // Frames rarely fall exactly on a point. A closed path is at least 20.2 units long, or
        // 0.042 a frame, so the nearest sample can miss by about half of that.
        EXPECT_LT(nearest, 0.03f) << p.x << "," << p.y << "," << p.z;
    }
    EXPECT_EQ(trail.back(), c.closed ? Vec3(0) : points.back());
    float slowest = 1e9f, fastest = 0;
    // Leaves out five samples at each end; the first facing was taken before the tween had turned
    // the object at all.
    for (size_t i = 5; i + 5 < trail.size(); ++i) {
        const float stepLength = glm::length(trail[i + 1] - trail[i]);
        slowest = std::min(slowest, stepLength);
        fastest = std::max(fastest, stepLength);
        // The neighbours on both sides give the direction of travel at sample i itself. A dot
        // product above 0.98 allows about 11 degrees between it and the facing.
        const Vec3 along = glm::normalize(trail[i + 1] - trail[i - 1]);
        EXPECT_GT(glm::dot(facing[i], along), 0.98f) << "frame " << i;
    }
    EXPECT_LT(fastest / slowest, 1.1f);
}

INSTANTIATE_TEST_SUITE_P(Splines, PathTest,
                         testing::Values(PathCase{"CentripetalOpen", SplineKind::Centripetal, false},
                                         PathCase{"CentripetalClosed", SplineKind::Centripetal, true},
                                         PathCase{"UniformOpen", SplineKind::Uniform, false},
                                         PathCase{"UniformClosed", SplineKind::Uniform, true}),
                         [](const testing::TestParamInfo<PathCase>& param) { return param.param.name; });

TEST_F(TweenFacadeTest, LocalAndRelativePaths) {
    GameObject* parent = Make("Parent", Vec3(10, 0, 0));
    GameObject* local = runtime->CreateObject("Local", parent);
    PathOptions inParent;
    inParent.space = PathSpace::Local;
    // The points are in the parent's space: local (0, 0, 5) under a parent at x = 10 is (10, 0, 5)
    // in the world.
    tween::Path(local, {Vec3(0, 0, 2), Vec3(0, 0, 5)}, 1, inParent);
    GameObject* relative = Make("Relative", Vec3(0, 3, 0));
    // Made relative, the points are offsets from the start: (0, 3, 0) plus (2, 0, 0) ends at (2,
    // 3, 0).
    tween::Path(relative, {Vec3(1, 0, 0), Vec3(2, 0, 0)}, 1).SetRelative();
    Step(60);
    EXPECT_EQ(local->transform().LocalPosition(), Vec3(0, 0, 5));
    ExpectVec3Near(local->transform().Position(), Vec3(10, 0, 5));
    EXPECT_EQ(relative->transform().Position(), Vec3(2, 3, 0));
}

}  // namespace
