/*
 * Checks how a sprite's quad is cut down to its filled part, both in corner positions and in
 * texture coordinates. A table of fill methods, origins and amounts runs through the static
 * FillQuad, and a second test hands it sizes that enclose no usable area. No renderer object or
 * runtime is created.
 */
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct FillCase {
    FillMethod method;
    int origin;
    float amount;
    bool drawn;
    Vec2 min, max;      // the kept part of a 2 x 1 quad centred on the origin
    Vec2 uvMin, uvMax;  // its uvs (v up)
};

class FillQuads : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillQuads, CutTheQuadAndItsUvs) {
    const FillCase& c = GetParam();
    Vec2 corners[4], uvs[4];
    // The result is asserted first because the refused cases carry only empty placeholders for
    // corners and uvs.
    ASSERT_EQ(SpriteRenderer::FillQuad({2, 1}, c.method, c.origin, c.amount, corners, uvs), c.drawn);
    if (!c.drawn) return;
    EXPECT_EQ(corners[0], c.min);  // bottom-left
    EXPECT_EQ(corners[2], c.max);  // top-right
    // The remaining corners mix min and max, which pins the order as counter-clockwise from the
    // bottom-left.
    EXPECT_EQ(corners[1], Vec2(c.max.x, c.min.y));
    EXPECT_EQ(corners[3], Vec2(c.min.x, c.max.y));
    EXPECT_EQ(uvs[0], c.uvMin);
    EXPECT_EQ(uvs[2], c.uvMax);
}

// Horizontal from origin 1 at 0.25 keeps the right quarter of the 2-wide quad: x from 1 - 0.25 * 2
// = 0.5 to 1, u from 0.75 to 1. FillMethod::None ignores the amount, so 0 still draws the whole
// quad.
INSTANTIATE_TEST_SUITE_P(
    All, FillQuads,
    ::testing::Values(
        FillCase{FillMethod::None, 0, 0.0f, true, {-1, -0.5f}, {1, 0.5f}, {0, 0}, {1, 1}},
        FillCase{FillMethod::Horizontal, 0, 0.25f, true, {-1, -0.5f}, {-0.5f, 0.5f}, {0, 0}, {0.25f, 1}},
        FillCase{FillMethod::Horizontal, 1, 0.25f, true, {0.5f, -0.5f}, {1, 0.5f}, {0.75f, 0}, {1, 1}},
        FillCase{FillMethod::Vertical, 0, 0.5f, true, {-1, -0.5f}, {1, 0}, {0, 0}, {1, 0.5f}},
        FillCase{FillMethod::Vertical, 1, 0.5f, true, {-1, 0}, {1, 0.5f}, {0, 0.5f}, {1, 1}},
        FillCase{FillMethod::Horizontal, 0, 1.7f, true, {-1, -0.5f}, {1, 0.5f}, {0, 0}, {1, 1}},
        FillCase{FillMethod::Horizontal, 0, 0.0f, false, {}, {}, {}, {}},
        FillCase{FillMethod::Vertical, 0, -1.0f, false, {}, {}, {}, {}},
        FillCase{FillMethod::Vertical, 0, NAN, false, {}, {}, {}, {}}));

TEST(SpriteRenderer, ZeroOrBrokenSizeDrawsNothing) {
    Vec2 corners[4], uvs[4];
    EXPECT_FALSE(SpriteRenderer::FillQuad({0, 1}, FillMethod::None, 0, 1, corners, uvs));
    EXPECT_FALSE(SpriteRenderer::FillQuad({NAN, 1}, FillMethod::None, 0, 1, corners, uvs));
}

}  // namespace
}  // namespace engine
