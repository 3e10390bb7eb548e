// The curve through a path's points and its walk by distance.

#include "engine/tween/CatmullRomPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::CatmullRomPath;
using engine::SplineKind;
using engine::Vec3;

// One way of building a curve; the name labels failures through SCOPED_TRACE.
struct Shape {
    const char* name;
    SplineKind kind;
    bool closed;
};

// Both knot spacings, each open and closed, because closing a path changes its segment count and
// its behaviour past the ends.
const Shape Shapes[] = {
    {"centripetal open", SplineKind::Centripetal, false},
    {"centripetal closed", SplineKind::Centripetal, true},
    {"uniform open", SplineKind::Uniform, false},
    {"uniform closed", SplineKind::Uniform, true},
};

// Uneven spacing and a sharp turn: where the two knot spacings differ most.
const std::vector<Vec3> Zigzag = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1.2f, 0, 4), Vec3(6, 2, 4),
                                  Vec3(6, 2, 3.5f)};

TEST(CatmullRomPathTest, PassesThroughEveryPoint) {
    for (const Shape& s : Shapes) {
        SCOPED_TRACE(s.name);
        CatmullRomPath path;
        path.Build(Zigzag, s.closed, s.kind);
        ASSERT_EQ(path.PointCount(), Zigzag.size());
        // A closed path has one segment more, leading from the last point back to the first: the
        // five points give 5 segments closed and 4 open.
        EXPECT_EQ(path.SegmentCount(), s.closed ? Zigzag.size() : Zigzag.size() - 1);
        for (size_t i = 0; i < path.SegmentCount(); ++i) {
            // Segment ends must equal the points exactly, so neighbouring segments meet without a
            // gap. The modulo takes the closing segment back to point 0.
            EXPECT_EQ(path.Evaluate(i, 0), Zigzag[i]);
            EXPECT_EQ(path.Evaluate(i, 1), Zigzag[(i + 1) % Zigzag.size()]);
        }
        for (size_t i = 0; i < Zigzag.size(); ++i) {
            // Going through distance and back allows a small error, unlike the direct evaluation
            // above.
            const Vec3 p = path.PointAtDistance(path.DistanceAtPoint(i));
            EXPECT_LT(glm::length(p - Zigzag[i]), 1e-4f) << "point " << i;
        }
        // The full length of a closed path lands on its first point, since the walk has come
        // round.
        EXPECT_EQ(path.PointAtDistance(path.Length()), s.closed ? Zigzag.front() : Zigzag.back());
        // A negative distance wraps on a closed path, so -1 equals Length() - 1, but is held at
        // the first point on an open one.
        EXPECT_EQ(path.PointAtDistance(-1),
                  s.closed ? path.PointAtDistance(path.Length() - 1) : Zigzag.front());
    }
}

TEST(CatmullRomPathTest, DistanceWalksTheCurveEvenly) {
    // Points on a line: the curve is the line itself, so distance along it must be distance along x.
    struct Case {
        SplineKind kind;
        std::vector<Vec3> points;
    };
    // The centripetal points are spaced 1, 2 and 3 apart and the uniform ones evenly by 2; both
    // lines are 6 long.
    const Case cases[] = {
        {SplineKind::Centripetal, {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(3, 0, 0), Vec3(6, 0, 0)}},
        {SplineKind::Uniform, {Vec3(0, 0, 0), Vec3(2, 0, 0), Vec3(4, 0, 0), Vec3(6, 0, 0)}},
    };
    for (const Case& c : cases) {
        CatmullRomPath path;
        path.Build(c.points, false, c.kind);
        EXPECT_NEAR(path.Length(), 6.0f, 1e-3f);
        // The step is much finer than the gaps between points, so positions inside the segments
        // are checked as well as their ends.
        for (float d = 0; d <= 6; d += 0.05f) {
            const Vec3 p = path.PointAtDistance(d);
            EXPECT_NEAR(p.x, d, 2e-3f);
            EXPECT_EQ(p.y, 0.0f);
        }
    }
    // On a curve, equal small steps of distance make equal chords, also round the sharp turn at (6, 2, 4).
    for (SplineKind kind : {SplineKind::Centripetal, SplineKind::Uniform}) {
        CatmullRomPath path;
        path.Build(Zigzag, false, kind);
        // With 2000 steps each chord is nearly as long as the arc it spans. Walking by the raw
        // curve parameter would fail, because its speed changes along uneven segments.
        const float step = path.Length() / 2000;
        float shortest = 1e9f, longest = 0;
        for (int i = 0; i < 2000; ++i) {
            const float chord =
                glm::length(path.PointAtDistance(step * (i + 1)) - path.PointAtDistance(step * i));
            shortest = std::min(shortest, chord);
            longest = std::max(longest, chord);
        }
        // The ratio of the extremes bounds the worst unevenness at 2 percent, which an average
        // could hide.
        EXPECT_GT(shortest / longest, 0.98f) << static_cast<int>(kind);
    }
}

TEST(CatmullRomPathTest, ClosedPathsWrapRound) {
    CatmullRomPath path;
    path.Build(Zigzag, true, SplineKind::Centripetal);
    const float length = path.Length();
    for (float d : {0.5f, 3.0f, 7.25f}) {
        EXPECT_LT(glm::length(path.PointAtDistance(d + length) - path.PointAtDistance(d)), 1e-3f);
        // Two whole lengths back checks that wrapping handles more than one lap and negative
        // distances.
        EXPECT_LT(glm::length(path.PointAtDistance(d - 2 * length) - path.PointAtDistance(d)), 1e-3f);
    }
}

TEST(CatmullRomPathTest, DegeneratePointListsStayPut) {
    CatmullRomPath path;
    path.Build({}, false, SplineKind::Centripetal);
    EXPECT_EQ(path.Length(), 0.0f);
    // A path without points has no place of its own, so it answers with the origin.
    EXPECT_EQ(path.PointAtDistance(3), Vec3(0));
    path.Build({Vec3(1, 2, 3), Vec3(1, 2, 3), Vec3(1, 2, 3)}, true, SplineKind::Centripetal);
    // Equal neighbours merge into a single point, and even a closed path then has no segment to
    // walk; each distance returns that point.
    EXPECT_EQ(path.PointCount(), 1u);
    EXPECT_EQ(path.Length(), 0.0f);
    EXPECT_EQ(path.PointAtDistance(5), Vec3(1, 2, 3));
    // A repeated point in the middle is dropped rather than making a zero-length piece.
    path.Build({Vec3(0), Vec3(2, 0, 0), Vec3(2, 0, 0), Vec3(2, 0, 2)}, false, SplineKind::Centripetal);
    EXPECT_EQ(path.PointCount(), 3u);
    for (float d = 0; d <= path.Length(); d += 0.1f) {
        const Vec3 p = path.PointAtDistance(d);
        // Centripetal knots are spaced by the root of the distance between points, so a
        // zero-length piece would risk dividing by zero and yielding NaN.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}

}  // namespace
