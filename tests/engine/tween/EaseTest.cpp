// The easing curves against values worked out by hand from their formulas.

#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/TypeRegistry.h"

namespace {

using engine::Ease;
using engine::EaseValue;

// Expected values at a quarter and at half of the time; the ends are the same for each ease and
// are checked in the test.
struct EaseCase {
    Ease ease;
    float quarter;
    float half;
};

// OutCubic at a quarter is 1 - 0.75^3 = 0.578125. OutBack mirrors InBack, so at half they are
// 1.0876975 and -0.0876975, which add up to 1.
const EaseCase EaseCases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InSine, 0.0761205f, 0.2928932f},   // 1 - cos(t pi / 2)
    {Ease::OutSine, 0.3826834f, 0.7071068f},  // sin(t pi / 2)
    {Ease::InOutSine, 0.1464466f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InBack, -0.0641366f, -0.0876975f},  // dips below 0 before it goes
    {Ease::OutBack, 0.8174097f, 1.0876975f},   // overshoots 1 before it settles
    {Ease::OutBounce, 0.4726563f, 0.765625f},
};

TEST(EaseTest, KnownValues) {
    for (const EaseCase& c : EaseCases) {
        SCOPED_TRACE(engine::ToString(c.ease));
        // The ends are compared exactly, so that an eased value starts and lands on its endpoints
        // without a rounding remainder.
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.quarter, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
    }
}

TEST(EaseTest, TimeOutsideZeroToOneIsClamped) {
    for (const EaseCase& c : EaseCases) {
        SCOPED_TRACE(engine::ToString(c.ease));
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
        // NaN counts as the start; a plain comparison-based clamp could let it through, since
        // comparisons with NaN are false.
        EXPECT_EQ(EaseValue(c.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(EaseTest, NamesReadBackAsTheirEases) {
    // Registration has to come before the lookup, which finds the enum by its type.
    engine::RegisterTweenEnums();
    const engine::EnumInfo* info = engine::TypeRegistry::Get().FindEnum(typeid(Ease));
    // Asserted because info is dereferenced in the loop.
    ASSERT_NE(info, nullptr);
    for (const EaseCase& c : EaseCases) {
        const auto value = info->ValueOf(engine::ToString(c.ease));
        // Reading the name back guards against a misspelt or doubled entry in the enum's table,
        // for the eases listed above.
        ASSERT_TRUE(value.has_value()) << engine::ToString(c.ease);
        EXPECT_EQ(static_cast<Ease>(*value), c.ease);
    }
}

}  // namespace
