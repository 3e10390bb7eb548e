/*
 * Checks text from its bytes to the quads that draw it: UTF-8 decoding, font measurement, line
 * layout in a box and the atlas that glyphs are baked into. MeasureWidth serves as the yardstick
 * for the layout tests, so its own properties are checked first. The layout tests call Build
 * directly, while the tests that count baked glyphs use a runtime fixture, because those counts
 * depend on a fresh run.
 */
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Utf8.h"
#include "tests/support/RuntimeFixture.h"

namespace engine {
namespace {

const Font& F() {
    return Font::Default();
}

TEST(Font, LoadsDejaVuAndMeasuresSensibly) {
    // Asserted rather than expected, since the measurements below mean nothing without the font.
    ASSERT_TRUE(F().Loaded()) << "DejaVu Sans missing";
    const float w = F().MeasureWidth("Gear Hollow", 32);
    // The bounds are loose on purpose so that they hold for any sensible sans face: the text has
    // 11 characters, so the upper bound allows a full em for each, 32 * 11 = 352.
    EXPECT_GT(w, 32 * 3);
    EXPECT_LT(w, 32 * 11);
    EXPECT_NEAR(F().MeasureWidth("Gear Hollow", 64), 2 * w, 0.01f);  // linear in size
    EXPECT_FLOAT_EQ(F().MeasureWidth("", 32), 0);
    EXPECT_FLOAT_EQ(F().MeasureWidth("abc", 0), 0);
    // A NaN size has to measure 0, otherwise it would spread into each position computed from the
    // width.
    EXPECT_FLOAT_EQ(F().MeasureWidth("abc", NAN), 0);
    EXPECT_GT(F().LineHeight(20), F().Ascent(20));
    EXPECT_GT(Font::DefaultBold().MeasureWidth("Gear Hollow", 32), w);
    // The widest line of several.
    EXPECT_FLOAT_EQ(F().MeasureWidth("ab\nGear Hollow\nc", 32), w);
}

// The pen walks each line with the same advances and kerning MeasureWidth adds up.
TEST(TextLayout, GlyphAdvancesMatchMeasureWidth) {
    // The samples cover plain letters, pairs that are usually kerned, digits with spaces and
    // characters outside ASCII, where bytes and characters differ in number.
    for (const char* text : {"Hello", "AVATAR Wa", "1 234 567", "Zürich ½"}) {
        for (float px : {13.0f, 24.0f, 64.0f}) {
            const TextLayout l =
                TextLayout::Build(F(), text, {0, 0, 1000, 100}, px, TextAlign::UpperLeft, false);
            // Asserted because lines[0] is read next; the box is far wider than the text and wrap
            // is off.
            ASSERT_EQ(l.lines.size(), 1u);
            EXPECT_NEAR(l.lines[0].width, F().MeasureWidth(text, px), 1e-3f) << text << " " << px;
            // The last glyph ends near the measured width (its right bearing is small).
            ASSERT_FALSE(l.glyphs.empty());
            EXPECT_NEAR(l.glyphs.back().p1.x, F().MeasureWidth(text, px), px * 0.25f) << text;
            // A first glyph may reach slightly left of the pen's start, hence the small negative
            // allowance.
            EXPECT_GE(l.glyphs.front().p0.x, -px * 0.1f) << text;
        }
    }
}

TEST(TextLayout, AlignsLinesInTheBox) {
    const Rect2D box{100, 50, 400, 200};
    const float px = 20;
    const float w = F().MeasureWidth("Coins", px);
    // A single line is one line height tall, so this is the whole height of the text block.
    const float total = F().LineHeight(px);
    struct Case {
        TextAlign align;
        float x;
        float top;
    };
    // Expected positions follow from the box edges: its right edge is 100 + 400 = 500 and its
    // bottom is 50 + 200 = 250, with y growing downwards. Right alignment subtracts the text width
    // and centring halves the space left over.
    const Case cases[] = {
        {TextAlign::UpperLeft, 100, 50},
        {TextAlign::MiddleCenter, 100 + (400 - w) / 2, 50 + (200 - total) / 2},
        {TextAlign::LowerRight, 500 - w, 250 - total},
        {TextAlign::UpperRight, 500 - w, 50},
        {TextAlign::LowerLeft, 100, 250 - total},
    };
    for (const Case& c : cases) {
        const TextLayout l = TextLayout::Build(F(), "Coins", box, px, c.align, false);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_NEAR(l.lines[0].x, c.x, 1e-3f) << int(c.align);
        // The baseline lies one ascent below the top of the line, not at the top itself.
        EXPECT_NEAR(l.lines[0].baseline, c.top + F().Ascent(px), 1e-3f) << int(c.align);
    }
}

TEST(TextLayout, WrapsAtWordsAndBreaksWordsTooWide) {
    const float px = 20;
    // The spare unit keeps rounding from pushing "the" onto the next line.
    const Rect2D box{0, 0, F().MeasureWidth("Upgrade the", px) + 1, 500};
    const TextLayout l =
        TextLayout::Build(F(), "Upgrade the wash bay now", box, px, TextAlign::UpperLeft, true);
    ASSERT_GE(l.lines.size(), 2u);
    for (const auto& line : l.lines)
        EXPECT_LE(line.width, box.w + 1e-3f);
    // The space at the break is left out of the line's width; counting it would shift centred and
    // right-aligned text.
    EXPECT_NEAR(l.lines[0].width, F().MeasureWidth("Upgrade the", px), 1e-3f);
    EXPECT_NEAR(l.lines[1].baseline - l.lines[0].baseline, F().LineHeight(px), 1e-3f);

    // A word wider than the box is cut between characters rather than overflowing or looping.
    const Rect2D narrow{0, 0, px * 2, 500};
    const TextLayout cut =
        TextLayout::Build(F(), "Supercalifragilistic", narrow, px, TextAlign::UpperLeft, true);
    // The box is two ems wide, too narrow for 20 letters on three lines.
    EXPECT_GT(cut.lines.size(), 3u);
    size_t glyphs = 0;
    for (const auto& line : cut.lines) {
        EXPECT_LE(line.width, narrow.w + 1e-3f);
        glyphs += line.glyphCount;
    }
    // The glyph counts of the lines must add up to all 20 letters, so a cut neither loses nor
    // repeats a character.
    EXPECT_EQ(glyphs, std::string("Supercalifragilistic").size());

    // Without wrap the box width does not matter; '\n' still breaks.
    const TextLayout two = TextLayout::Build(F(), "one two\nthree", narrow, px, TextAlign::UpperLeft, false);
    EXPECT_EQ(two.lines.size(), 2u);
}

TEST(TextLayout, BlanksMakeNoQuadsAndGlyphsLieInTheAtlas) {
    const TextLayout l = TextLayout::Build(F(), "a b  c", {0, 0, 500, 50}, 18, TextAlign::UpperLeft, false);
    // Three letters give three quads; the blanks only move the pen.
    EXPECT_EQ(l.glyphs.size(), 3u);
    const FontAtlas& atlas = FontAtlas::Of(F());
    for (const GlyphQuad& g : l.glyphs) {
        EXPECT_LT(g.p0.x, g.p1.x);
        EXPECT_LT(g.p0.y, g.p1.y);
        EXPECT_GE(g.uv0.x, 0);
        EXPECT_LE(g.uv1.x, atlas.Width());
        EXPECT_LE(g.uv1.y, atlas.Height());
    }
    // Empty text and a negative size both yield a layout without glyphs rather than an error.
    EXPECT_TRUE(TextLayout::Build(F(), "", {0, 0, 10, 10}, 18, TextAlign::UpperLeft, true).glyphs.empty());
    EXPECT_TRUE(TextLayout::Build(F(), "abc", {0, 0, 10, 10}, -5, TextAlign::UpperLeft, true).glyphs.empty());
}

// The atlases of a run.
using FontAtlasTest = testsupport::RuntimeFixture;

TEST_F(FontAtlasTest, BakesEachGlyphOnceAndPicksBuckets) {
    FontAtlas& atlas = FontAtlas::Of(F());
    // Holds only because the fixture starts a new run for each test; glyphs baked by an earlier
    // one would show up here.
    EXPECT_EQ(atlas.GlyphCount(), 0u);
    const uint64_t version = atlas.Version();
    const FontAtlas::Glyph a = atlas.Get(U'Q', 40);
    EXPECT_TRUE(a.drawable);
    EXPECT_EQ(atlas.GlyphCount(), 1u);
    // The version moves when a glyph is baked and stays put on a repeated lookup, so comparing
    // versions tells whether the atlas image has changed.
    EXPECT_GT(atlas.Version(), version);
    const uint64_t baked = atlas.Version();
    atlas.Get(U'Q', 40);
    EXPECT_EQ(atlas.Version(), baked);
    EXPECT_FALSE(atlas.Get(U' ', 40).drawable);
    EXPECT_EQ(FontAtlas::BucketFor(16), 16);
    // Sizes round up to the next bucket and are held between 10 and 128: 17 becomes 18, 1 becomes
    // 10 and 1000 becomes 128.
    EXPECT_EQ(FontAtlas::BucketFor(17), 18);
    EXPECT_EQ(FontAtlas::BucketFor(1000), 128);
    EXPECT_EQ(FontAtlas::BucketFor(1), 10);
}

TEST_F(FontAtlasTest, EachRunBakesIntoAtlasesOfItsOwn) {
    FontAtlas& regular = FontAtlas::Of(F());
    regular.Get(U'Q', 40);
    // Each font has an atlas of its own, and asking again within a run returns the same object.
    EXPECT_NE(&FontAtlas::Of(Font::DefaultBold()), &regular);
    EXPECT_EQ(&FontAtlas::Of(F()), &regular);
    const uint64_t lastVersion = regular.Version();

    // Ends the fixture's run before the next one begins. The version was copied out above because
    // `regular` belongs to the run that ends here.
    runtime.reset();
    Runtime next;
    FontAtlas& fresh = FontAtlas::Of(F());
    EXPECT_EQ(fresh.GlyphCount(), 0u);
    // Versions never repeat: a renderer that uploaded the last run's atlas must not take this one for it.
    EXPECT_GT(fresh.Version(), lastVersion);
}

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // The number of U+FFFD matters as much as their presence. A lead byte with bad followers is
    // replaced once together with them, so E0 80 80 gives one, while bytes that cannot lead are
    // replaced singly, so F5 80 80 80 gives four. A plain byte after a truncated sequence is kept.
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xC3\xBC", U"\u00FC"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\x80x", U"\uFFFDx"},                              // stray continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong: C0 never starts a sequence
        {"\xE0\x80\x80", U"\uFFFD"},                        // overlong three-byte form
        {"\xED\xA0\x80", U"\uFFFD"},                        // surrogate
        {"\xE2\x82", U"\uFFFD"},                            // truncated at the end
        {"\xE2\x82x", U"\uFFFDx"},                          // truncated before a plain byte
        {"\xF5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // not a lead byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace engine
