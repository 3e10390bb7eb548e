/*
 * Checks how a list of 2D draw commands becomes vertices and batches. Each test fills a list,
 * builds it, and reads the two output vectors side by side: every quad takes four vertices, and a
 * batch's first and count are in quads, so its vertices begin at first * 4. Neighbouring commands
 * share a batch as long as texture and clip agree, and the order of commands is kept. Only plain
 * data is compared, so no GL context is needed.
 */
#include "engine/render/Draw2DBatcher.h"

#include <gtest/gtest.h>

#include "engine/render/Font.h"

namespace engine {
namespace {

TEST(Draw2DBatcher, QuadsKeepCornersUvsAndColour) {
    Draw2DList list;
    list.Quad({10, 20, 100, 50}, {1, 0, 0, 1});
    Draw2DCommand turned;
    turned.corners[0] = {0, 0};
    turned.corners[1] = {10, 5};
    turned.corners[2] = {5, 15};
    turned.corners[3] = {-5, 10};
    turned.uv[2] = {0.5f, 0.25f};
    turned.color = {0, 1, 0, 0.5f};
    list.Add(turned);
    std::vector<QuadVertex> v;
    std::vector<UiBatch> b;
    Draw2DBatcher::Build(list, v, b);
    ASSERT_EQ(v.size(), 8u);
    ASSERT_EQ(b.size(), 1u);  // both plain colour, unclipped
    EXPECT_EQ(b[0].count, 2u);
    EXPECT_EQ(Vec2(v[0].position), Vec2(10, 20));
    // The rectangle is x, y, width, height, so the opposite corner is 10 + 100, 20 + 50.
    EXPECT_EQ(Vec2(v[2].position), Vec2(110, 70));
    EXPECT_EQ(v[0].color, PackColor({1, 0, 0, 1}));
    EXPECT_EQ(Vec2(v[5].position), Vec2(10, 5));
    EXPECT_EQ(v[6].uv, Vec2(0.5f, 0.25f));
    // Vertex 4 is the first of the second quad. Alpha sits in the top byte, and 0.5 * 255 = 127.5
    // rounds up to 128.
    EXPECT_EQ(v[4].color >> 24, 128u);
}

// Eight commands go in, of which the transparent one and the NaN one vanish. The other six form
// batches of 2, 1, 2 and 1.
TEST(Draw2DBatcher, BatchesBreakOnTextureAndClipAndSkipInvisible) {
    Draw2DList list;
    list.Quad({0, 0, 10, 10}, Color::White(), "UI/Button");
    list.Quad({0, 0, 10, 10}, Color::White(), "UI/Button");
    list.Quad({0, 0, 10, 10}, Color::White(), "UI/Panel");
    list.Quad({0, 0, 10, 10}, {1, 1, 1, 0}, "UI/Other");  // invisible: no quad, no batch
    Draw2DCommand clipped;
    clipped.corners[0] = {0, 0};
    clipped.corners[1] = {5, 0};
    clipped.corners[2] = {5, 5};
    clipped.corners[3] = {0, 5};
    clipped.texture = "UI/Panel";
    // The texture is the same as in the command before, so only the clip can cause the break here.
    clipped.clipped = true;
    clipped.clip = {1, 1, 3, 3};
    list.Add(clipped);
    list.Add(clipped);
    clipped.clip = {2, 2, 3, 3};
    list.Add(clipped);
    // It shares texture and clip with the last command, so if it were kept it would show up as a
    // seventh quad.
    Draw2DCommand nan = clipped;
    nan.corners[1] = {NAN, 0};
    list.Add(nan);
    std::vector<QuadVertex> v;
    std::vector<UiBatch> b;
    Draw2DBatcher::Build(list, v, b);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].count, 2u);
    EXPECT_EQ(b[0].texture, TextureRef::File("UI/Button"));
    EXPECT_EQ(b[1].count, 1u);
    EXPECT_TRUE(b[2].clipped);
    EXPECT_EQ(b[2].count, 2u);
    EXPECT_EQ(b[3].clip.x, 2);
    EXPECT_EQ(v.size(), 6u * 4);
    // The last batch starts after 2 + 1 + 2 = 5 quads.
    EXPECT_EQ(b[3].first, 5u);
}

TEST(Draw2DBatcher, TextBecomesOneQuadPerVisibleGlyphOnTheAtlas) {
    Draw2DList list;
    Draw2DCommand text;
    text.kind = Draw2DCommand::Kind::Text;
    // Text needs only corners 0 and 2, which span its box: here 400 by 40 pixels.
    text.corners[0] = {50, 100};
    text.corners[2] = {450, 140};
    text.text = "Sell all";
    text.pixelSize = 24;
    text.align = TextAlign::MiddleLeft;
    list.Add(text);
    // Changes only the second command; the one already in the list stays regular, as the first
    // batch shows.
    text.bold = true;
    list.Add(text);
    std::vector<QuadVertex> v;
    std::vector<UiBatch> b;
    Draw2DBatcher::Build(list, v, b);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].texture.kind, TextureRef::Kind::FontRegular);
    EXPECT_EQ(b[1].texture.kind, TextureRef::Kind::FontBold);
    EXPECT_EQ(b[0].count, 7u);  // "Sell all" without the space
    // Left aligned at the box's left edge, vertically inside the box.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    // The regular text is the first batch, so its glyphs are the first count * 4 vertices.
    for (uint32_t i = 0; i < b[0].count * 4; ++i) {
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
    }
    EXPECT_NEAR(minX, 50, 3);
    EXPECT_NEAR(maxX, 50 + Font::Default().MeasureWidth("Sell all", 24), 3);
    EXPECT_GT(minY, 100);
    EXPECT_LT(maxY, 140);
}

}  // namespace
}  // namespace engine
