/*
 * Checks the framing functions against the engine's own Camera. FrameBounds turns a box, a pitch,
 * a lens and, if asked, a ground rectangle into a pose; the tests put that pose on a real Camera
 * and measure what its projection and rays show. Place has to come before Reach or
 * CornersOnGround, which read the camera as it stands. The main cases run over a table of portrait
 * and landscape screens, and the others cover spheres, a minimum distance, tight or too small
 * ground, and bad numbers.
 */
#include "engine/camera/Framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::FramedView;
using engine::FramingRequest;
using engine::Vec2;
using engine::Vec3;

// A screen shape, in pixels.
struct Screen {
    // Becomes part of the test name, where GoogleTest accepts only letters, digits and
    // underscores, hence 19_5x9 for 19.5 to 9.
    const char* name;
    float width;
    float height;
    // Below 1 in portrait: 540 / 960 = 0.5625.
    float Aspect() const { return width / height; }
};

// Aspects on both sides of 1 are needed, because the side of the screen that limits the view
// changes between them.
constexpr Screen Screens[] = {
    {"Portrait4x3", 768, 1024},     {"Portrait9x16", 540, 960},    {"Reference", 768, 1280},
    {"Portrait19_5x9", 1080, 2340}, {"Portrait21x9", 1080, 2520},  {"Landscape4x3", 1024, 768},
    {"Landscape16x9", 1280, 720},   {"Landscape21x9", 2520, 1080},
};

// Checks a framed view through the renderer's own projection: a Camera at the view's pose.
class FramingTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        camera = runtime->CreateObject("Camera")->AddComponent<engine::Camera>();
    }
    // The field of view has to be the one the view was computed with, or the measurements mean
    // nothing. The aspect is not set here; it comes in with the screen size passed to each
    // projection call.
    void Place(const FramedView& view, float fieldOfView) {
        camera->transform().SetPositionAndRotation(view.position, view.rotation);
        camera->fieldOfView = fieldOfView;
    }
    // The largest share of the half screen any corner of the box reaches (1 at the edge); -1 when a corner is
    // behind the camera.
    float Reach(const FramingRequest& r, const Screen& s) const {
        float reach = 0;
        // The three low bits of i choose between min and max on x, y and z: i = 5 takes max x, min
        // y and max z.
        for (int i = 0; i < 8; ++i) {
            const Vec3 c((i & 1) ? r.boundsMax.x : r.boundsMin.x, (i & 2) ? r.boundsMax.y : r.boundsMin.y,
                         (i & 4) ? r.boundsMax.z : r.boundsMin.z);
            const Vec3 p = camera->WorldToScreenPoint(c, {s.width, s.height});
            // The depth is tested before x and y are used, since the projection of a point behind
            // the camera says nothing about where it appears.
            if (p.z <= 0) return -1;
            // Maps pixels to -1 to 1 across the screen and drops the sign, so both sides count
            // alike. On a 540 pixel width, x = 513 gives 0.9.
            reach = std::max({reach, std::abs(p.x / s.width * 2 - 1), std::abs(p.y / s.height * 2 - 1)});
        }
        return reach;
    }
    // Whether every corner pixel of the screen sees the ground rectangle.
    bool CornersOnGround(const FramingRequest& r, const Screen& s) const {
        for (const Vec2 px : {Vec2(0, 0), Vec2(s.width, 0), Vec2(0, s.height), Vec2(s.width, s.height)}) {
            Vec3 origin, dir;
            camera->ScreenPointToRay(px, {s.width, s.height}, origin, dir);
            // A level or rising ray does not come down to the ground. Leaving here also keeps the
            // division below from dividing by zero.
            if (dir.y >= 0) return false;
            // Stretches the ray until it reaches the ground's height: from y = 20 with dir.y =
            // -0.5 and ground at 0, the factor is 40.
            const Vec3 hit = origin + dir * ((r.groundHeight - origin.y) / dir.y);
            // A twentieth of a unit, so that a view touching the ground's edge does not fail
            // through rounding.
            const float slack = 0.05f;
            // The ground rectangle is two-dimensional, and its y is the world's z.
            if (hit.x < r.groundMin.x - slack || hit.x > r.groundMax.x + slack ||
                hit.z < r.groundMin.y - slack || hit.z > r.groundMax.y + slack)
                return false;
        }
        return true;
    }

    engine::Camera* camera = nullptr;
};

// A square loop near one corner of a wide site, seen from the south, as the race track lies.
FramingRequest LoopNearTheEdge() {
    // The box ends 6 units short of the ground's far x edge (134 against 140) and 6 short of its
    // far z edge (84 against 90), so keeping to the ground really constrains the view.
    FramingRequest r;
    r.boundsMin = {80, 0, 30};
    r.boundsMax = {134, 1, 84};
    r.pitch = 52;
    r.fieldOfView = 55;
    r.margin = 0.05f;
    r.keepGround = true;
    r.groundMin = {-120, -90};
    r.groundMax = {140, 90};
    return r;
}

class FramingByScreen : public FramingTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(FramingByScreen, TheBoxFitsTheWidthAndHeightWithItsMarginAndNoMore) {
    const Screen& s = GetParam();
    FramingRequest r = LoopNearTheEdge();
    // Without the ground rule only the margin limits the view, so the fit can be checked as an
    // equality.
    r.keepGround = false;
    r.aspect = s.Aspect();
    const FramedView view = engine::framing::FrameBounds(r);
    Place(view, r.fieldOfView);
    // With a margin of 0.05 the farthest corner has to reach 0.95 of the half screen. Less would
    // mean the camera stands too far away, more that the margin is broken.
    EXPECT_NEAR(Reach(r, s), 1 - r.margin, 1e-3f) << "inside the margin, and touching it on one side";
    EXPECT_FLOAT_EQ(view.pitch, r.pitch) << "nothing asks for a tilt";
    EXPECT_FALSE(view.onGround);
}

TEST_P(FramingByScreen, KeepingToTheGroundTiltsAndSlidesButStillShowsTheWholeBox) {
    const Screen& s = GetParam();
    FramingRequest r = LoopNearTheEdge();
    r.aspect = s.Aspect();
    const FramedView view = engine::framing::FrameBounds(r);
    Place(view, r.fieldOfView);
    EXPECT_TRUE(view.onGround);
    EXPECT_TRUE(CornersOnGround(r, s)) << "pitch " << view.pitch;
    const float reach = Reach(r, s);
    // Reach returns -1 for a corner behind the camera, which would pass the upper limit below on
    // its own.
    EXPECT_GT(reach, 0);
    EXPECT_LE(reach, 1 - r.margin + 1e-3f);
    // The view may only get steeper than asked, up to maxPitch, which draws the top of the screen
    // nearer on the ground.
    EXPECT_GE(view.pitch, r.pitch);
    EXPECT_LE(view.pitch, r.maxPitch);

    // GroundPoint agrees with the renderer's rays at the screen's corners.
    Vec3 corner;
    // The point {1, 1} is the top right corner in view coordinates from -1 to 1, and the 0 after
    // it is the ground's height.
    ASSERT_TRUE(engine::framing::GroundPoint(view.position, view.rotation, r.fieldOfView, r.aspect, {1, 1}, 0,
                                             corner));
    Vec3 origin, dir;
    // Pixel rows count downwards, so the top right corner is at y = 0 here while it is y = 1 for
    // GroundPoint.
    camera->ScreenPointToRay({s.width, 0}, {s.width, s.height}, origin, dir);
    const Vec3 hit = origin + dir * (-origin.y / dir.y);
    EXPECT_NEAR(corner.x, hit.x, 0.05f);
    EXPECT_NEAR(corner.z, hit.z, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Screens, FramingByScreen, ::testing::ValuesIn(Screens),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FramingTest, ASphereFitsTheNarrowerExtentOfTheScreen) {
    // Landscape: the height limits, 10 / sin(30°). Portrait 9:16: the width, 10 / sin(atan(tan 30° * 9/16)).
    EXPECT_NEAR(engine::framing::SphereDistance(10, 60, 16.0f / 9.0f, 1), 20, 1e-3f);
    // About 18 degrees, against 30 for the half height, which puts the sphere about 32.4 away
    // instead of 20.
    const float portraitHalf = std::atan(std::tan(30 * engine::math::Deg2Rad) * 9.0f / 16.0f);
    EXPECT_NEAR(engine::framing::SphereDistance(10, 60, 9.0f / 16.0f, 1), 10 / std::sin(portraitHalf), 1e-3f);
    // The last argument is the share of the screen to fill, so half the share doubles the distance
    // from 20 to 40.
    EXPECT_NEAR(engine::framing::SphereDistance(10, 60, 16.0f / 9.0f, 0.5f), 40, 1e-3f);
    // On a square screen the horizontal half angle equals the vertical one, half of 60.
    EXPECT_NEAR(engine::framing::HalfHorizontalFov(60, 1), 30, 1e-4f);
}

TEST_F(FramingTest, TheNearestDistanceHoldsTheCameraBackAndTheBoxCentred) {
    FramingRequest r;
    r.boundsMin = {-1, 0, -1};
    r.boundsMax = {1, 2, 1};
    r.pitch = 45;
    // The box is only 2 units wide, and the distance is expected to be exactly 30, so this minimum
    // and not the fit decides it.
    r.minDistance = 30;
    r.aspect = 9.0f / 16.0f;
    const FramedView view = engine::framing::FrameBounds(r);
    const Vec3 centre(0, 1, 0);
    const Vec3 forward = view.rotation * Vec3(0, 0, 1);
    // The dot product with the unit forward vector measures depth along the view axis.
    EXPECT_NEAR(glm::dot(centre - view.position, forward), 30, 1e-3f);
    // For two unit vectors the length of the cross product is the sine of the angle between them,
    // so 0 means the centre lies on the view axis. The check above has already ruled out that it
    // lies behind.
    EXPECT_NEAR(glm::length(glm::cross(glm::normalize(centre - view.position), forward)), 0, 1e-4f)
        << "the box sits in the middle of the screen";
}

TEST_F(FramingTest, TheMarginGivesWayBeforeTheGroundDoes) {
    // A box a unit from the ground's east edge: with a 20 % margin every view would show past it.
    const Screen s{"Portrait9x16", 540, 960};
    FramingRequest r;
    r.boundsMin = {120, 0, -10};
    r.boundsMax = {139, 0, 10};
    r.pitch = 60;
    r.margin = 0.2f;
    r.aspect = s.Aspect();
    r.keepGround = true;
    r.groundMin = {-120, -90};
    r.groundMax = {140, 90};
    const FramedView view = engine::framing::FrameBounds(r);
    Place(view, r.fieldOfView);
    EXPECT_TRUE(view.onGround);
    EXPECT_TRUE(CornersOnGround(r, s));
    const float reach = Reach(r, s);
    // Keeping the full margin would hold the reach at 0.8.
    EXPECT_GT(reach, 1 - r.margin + 1e-3f) << "the margin gave way";
    EXPECT_LE(reach, 1 + 1e-3f);
}

TEST_F(FramingTest, GroundTooSmallForTheBoxGivesTheLeastOverflowAndStillShowsTheBox) {
    const Screen s{"Portrait9x16", 540, 960};
    FramingRequest r = LoopNearTheEdge();
    r.aspect = s.Aspect();
    // The ground is now exactly the box's own footprint, so on this tall screen a view that holds
    // the box also sees past the ground.
    r.groundMin = {80, 30};
    r.groundMax = {134, 84};
    const FramedView view = engine::framing::FrameBounds(r);
    Place(view, r.fieldOfView);
    // The view reports that it could not keep to the ground, and the rays below confirm it.
    EXPECT_FALSE(view.onGround);
    EXPECT_FALSE(CornersOnGround(r, s));
    // Again rules out the -1 that stands for a corner behind the camera.
    EXPECT_GT(Reach(r, s), 0);
    EXPECT_LE(Reach(r, s), 1 + 1e-3f) << "the margin may give way, the box may not";
}

TEST_F(FramingTest, BadNumbersGiveAFiniteView) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    FramingRequest r = LoopNearTheEdge();
    // Zero and -5 are finite, so testing for NaN and infinity alone would not catch them as an
    // aspect or field of view.
    for (float bad : {nan, inf, -inf, 0.0f, -5.0f}) {
        FramingRequest b = r;
        b.aspect = bad;
        b.fieldOfView = bad;
        b.margin = bad;
        b.pitch = bad;
        b.maxPitch = bad;
        b.minDistance = bad;
        // Besides NaN and infinity, 0 and -5 matter here too: they fall below the min of 80 and
        // turn the box inside out.
        b.boundsMax.x = bad;
        const FramedView v = engine::framing::FrameBounds(b);
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z))
            << bad;
        EXPECT_TRUE(std::isfinite(v.rotation.w)) << bad;
    }
}

}  // namespace
