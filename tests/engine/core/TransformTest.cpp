// World and local poses, parenting, look-at and conversions.

#include <gtest/gtest.h>

#include "tests/support/RuntimeFixture.h"

namespace {

using engine::Vec3;
namespace math = engine::math;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public testsupport::RuntimeFixture {};

TEST_F(TransformTest, ChildFollowsParentPose) {
    engine::GameObject* p = runtime->CreateObject("P");
    engine::GameObject* c = runtime->CreateObject("C", p);
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetEulerAngles({0, 90, 0});
    p->transform().SetLocalScale({2, 2, 2});
    c->transform().SetLocalPosition({0, 0, 1});
    // Forward (+z) of a parent turned 90° about y is +x; scale 2 doubles the offset.
    ExpectNear(c->transform().Position(), {12, 0, 0});
    ExpectNear(c->transform().Forward(), {1, 0, 0});
    ExpectNear(p->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // TransformDirection turns without scaling, so the length stays 1; TransformVector below also
    // applies the scale and gives 2.
    ExpectNear(p->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(p->transform().TransformVector({0, 0, 1}), {2, 0, 0});
    // Going to local space undoes the parent in reverse: (10, 5, 0) less (10, 0, 0) is (0, 5, 0),
    // the turn about y leaves that alone, and scale 2 halves it to 2.5.
    c->transform().SetPosition({10, 5, 0});
    ExpectNear(c->transform().LocalPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, ReparentKeepsOrResetsWorldPose) {
    engine::GameObject* a = runtime->CreateObject("A");
    engine::GameObject* b = runtime->CreateObject("B");
    engine::GameObject* x = runtime->CreateObject("X");
    a->transform().SetPosition({5, 0, 0});
    b->transform().SetPosition({0, 0, 3});
    b->transform().SetEulerAngles({0, 180, 0});
    x->transform().SetPosition({1, 1, 1});

    // With true the world pose stays and the local one is worked out again: x becomes 1 - 5 = -4.
    x->SetParent(a, true);
    ExpectNear(x->transform().Position(), {1, 1, 1});
    ExpectNear(x->transform().LocalPosition(), {-4, 1, 1});

    // With false the local pose stays: (-4, 1, 1) turned 180° about y is (4, 1, -1), and b's
    // position (0, 0, 3) brings it to (4, 1, 2).
    x->SetParent(b, false);
    ExpectNear(x->transform().LocalPosition(), {-4, 1, 1});
    ExpectNear(x->transform().Position(), {4, 1, 2});

    x->SetParent(nullptr, true);
    ExpectNear(x->transform().Position(), {4, 1, 2});
    ExpectNear(x->transform().EulerAngles(), {0, 180, 0});
    EXPECT_EQ(x->Parent(), nullptr);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    engine::GameObject* a = runtime->CreateObject("A");
    a->transform().SetPosition({1, 0, 1});
    // The last target is almost straight below, offset (0, -2, 0.001), where the forward direction
    // nearly lines up with the vertical axis.
    const Vec3 targets[] = {{1, 0, 5}, {-3, 0, 1}, {4, 4, 4}, {1, -2, 1.001f}};
    for (const Vec3& t : targets) {
        a->transform().LookAt(t);
        ExpectNear(a->transform().Forward(), glm::normalize(t - Vec3(1, 0, 1)));
    }
}

TEST_F(TransformTest, EulerRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {0, 270, 0}, {10, 350, 5}, {89, 10, 0}, {300, 200, 100}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const engine::Quat q = math::Euler(e);
        const engine::Quat back = math::Euler(math::EulerAngles(q));
        // The rotations are compared, not the angles, since different Euler triples can describe
        // the same turn.
        EXPECT_LT(math::Angle(q, back), 0.05f);
    }
    // A negative angle comes back as its positive equal: -90 + 360 = 270.
    ExpectNear(math::EulerAngles(math::Euler({0, -90, 0})), {0, 270, 0}, 1e-3f);
}

}  // namespace
