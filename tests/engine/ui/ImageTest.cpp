// Images: the geometry of horizontal, vertical and radial fills, filled images in the draw list, and
// sprite sizes read from PNG headers (preserveAspect, SetNativeSize).

#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "engine/data/Resources.h"
#include "engine/ui/SpriteInfo.h"
#include "tests/engine/data/TempDir.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Image;
using engine::ImageFillMethod;
using engine::Vec2;

// Checks fill geometry first as a plain function on the unit square, then through a canvas's draw
// list, and last the sprite sizes that aspect and native size rest on. Area, TotalArea and Extent
// reduce the quads to numbers that can be worked out by hand; areas are signed, so a piece whose
// corners turn the wrong way counts as negative. SpriteTest writes small files into a temporary
// directory and points the static content root there, so it must put the root back and clear the
// size cache when done.
float Area(const Image::FillQuad& q) {
    float sum = 0;
    // The shoelace sum: corners (0, 1), (1, 1), (1, 0), (0, 0) give -2, hence an area of 1. A
    // corner repeated next to itself adds nothing, so triangles work too.
    for (size_t i = 0; i < 4; ++i)
        sum += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    return -0.5f * sum;  // the rectangle's own corner order turns clockwise with y up
}

float TotalArea(const std::vector<Image::FillQuad>& quads) {
    float a = 0;
    for (const auto& q : quads)
        a += Area(q);
    return a;
}

// The bounding box of all pieces.
engine::UiRect Extent(const std::vector<Image::FillQuad>& quads) {
    // Inside out at first, so that the first point sets both bounds. With no pieces the size would
    // come out negative, so callers check the count before asking.
    Vec2 lo(1e9f), hi(-1e9f);
    for (const auto& q : quads) {
        for (const Vec2& p : q) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST(ImageFill, LinearFillsCoverTheirFractionFromTheOrigin) {
    struct Case {
        ImageFillMethod method;
        // 0 fills from the left or the bottom, 1 from the right or the top.
        int origin;
        float amount;
        engine::UiRect extent;
    };
    const Case cases[] = {
        {ImageFillMethod::Horizontal, 0, 0.25f, {0, 0, 0.25f, 1}},
        {ImageFillMethod::Horizontal, 1, 0.25f, {0.75f, 0, 0.25f, 1}},
        {ImageFillMethod::Vertical, 0, 0.6f, {0, 0, 1, 0.6f}},
        {ImageFillMethod::Vertical, 1, 0.6f, {0, 0.4f, 1, 0.6f}},
        {ImageFillMethod::Horizontal, 0, 3.0f, {0, 0, 1, 1}},  // clamped
    };
    for (const Case& c : cases) {
        const auto quads = Image::FillGeometry(c.method, c.origin, true, c.amount);
        ASSERT_EQ(quads.size(), 1u);
        const engine::UiRect e = Extent(quads);
        EXPECT_NEAR(e.x, c.extent.x, 1e-6f);
        EXPECT_NEAR(e.y, c.extent.y, 1e-6f);
        EXPECT_NEAR(e.width, c.extent.width, 1e-6f);
        EXPECT_NEAR(e.height, c.extent.height, 1e-6f);
        EXPECT_NEAR(Area(quads[0]), std::min(1.0f, c.amount), 1e-6f);
    }
    // NaN compares false with everything, so a test such as `amount <= 0` alone would let it
    // through.
    for (float nothing : {0.0f, -1.0f, std::nanf("")}) {
        EXPECT_TRUE(Image::FillGeometry(ImageFillMethod::Vertical, 0, true, nothing).empty());
        EXPECT_TRUE(Image::FillGeometry(ImageFillMethod::Radial360, 0, true, nothing).empty());
    }
}

TEST(ImageFill, RadialFillSweepsFromItsOriginInEitherDirection) {
    // Measured in the unit square, every eighth of a turn ends on a corner or an edge's midpoint, so the
    // covered area is exactly the fraction there.
    for (int origin = 0; origin < 4; ++origin) {
        for (bool clockwise : {true, false}) {
            for (int eighths = 1; eighths <= 8; ++eighths) {
                const auto quads =
                    Image::FillGeometry(ImageFillMethod::Radial360, origin, clockwise, eighths / 8.0f);
                // Overlapping pieces would add up to too much and gaps to too little, so the sum
                // checks how the pieces join as well.
                EXPECT_NEAR(TotalArea(quads), eighths / 8.0f, 1e-5f)
                    << "origin " << origin << (clockwise ? " cw " : " ccw ") << eighths;
                for (const auto& q : quads) {
                    EXPECT_GE(Area(q), 0) << "every piece turns the rectangle's way";
                    for (const Vec2& p : q) {
                        EXPECT_TRUE(p.x >= -1e-6f && p.x <= 1 + 1e-6f && p.y >= -1e-6f && p.y <= 1 + 1e-6f);
                    }
                }
            }
        }
    }

    // A quarter turn from the bottom covers one quarter of the square: the lower-left going clockwise
    // (seen on screen), the lower-right going counter-clockwise; from the top clockwise, the upper-right.
    struct Case {
        int origin;
        bool clockwise;
        engine::UiRect quarter;
    };
    // Origin 0 is the middle of the bottom edge, 2 of the top and 3 of the left one, from where
    // clockwise leads into the upper-left.
    const Case quarters[] = {{0, true, {0, 0, 0.5f, 0.5f}},
                             {0, false, {0.5f, 0, 0.5f, 0.5f}},
                             {2, true, {0.5f, 0.5f, 0.5f, 0.5f}},
                             {3, true, {0, 0.5f, 0.5f, 0.5f}}};
    for (const Case& c : quarters) {
        const auto quads = Image::FillGeometry(ImageFillMethod::Radial360, c.origin, c.clockwise, 0.25f);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(Extent(quads), c.quarter) << c.origin << " " << c.clockwise;
    }

    // A sixteenth: a thin triangle from the centre to the bottom edge, whose far point is at tan(22.5 deg).
    const auto sliver = Image::FillGeometry(ImageFillMethod::Radial360, 0, true, 1.0f / 16);
    ASSERT_EQ(sliver.size(), 1u);
    // The edge lies 0.5 from the centre, so x is 0.5 - 0.5 * 0.4142 = 0.2929. The area, about
    // 0.0518, is less than 1/16 because the amount measures angle, not area.
    const float x = 0.5f - 0.5f * std::tan(3.14159265f / 8);
    bool found = false;
    for (const Vec2& p : sliver[0])
        found = found || (std::abs(p.x - x) < 1e-5f && std::abs(p.y) < 1e-6f);
    EXPECT_TRUE(found);
    EXPECT_NEAR(Area(sliver[0]), 0.5f * 0.5f * (0.5f - x), 1e-5f);

    // Past a half turn: two full quarters and a part of the third.
    EXPECT_EQ(Image::FillGeometry(ImageFillMethod::Radial360, 1, true, 0.6f).size(), 3u);
    // One piece for each quarter begun: 0.6 is 2.4 quarters and gives 3, a full turn gives 4.
    EXPECT_EQ(Image::FillGeometry(ImageFillMethod::Radial360, 1, true, 1.0f).size(), 4u);
}

using ImageTest = uitest::UiFixture;

TEST_F(ImageTest, FilledImagesAreDrawnAsTheirFillPieces) {
    engine::GameObject* canvas = MakeCanvas();
    auto* bar = MakeImage(canvas, "Bar", {0, 0}, {200, 20})->GetComponent<Image>();
    bar->type = engine::ImageType::Filled;
    bar->fillMethod = ImageFillMethod::Horizontal;
    bar->fillAmount = 0.25f;

    ui->BuildDrawList();
    ASSERT_EQ(ui->DrawList().Commands().size(), 1u);
    const engine::Draw2DCommand& cmd = ui->DrawList().Commands()[0];
    EXPECT_EQ(cmd.corners[0], Px({-100, 10}));  // top left
    EXPECT_EQ(cmd.corners[2], Px({-50, -10}));  // bottom right, a quarter of the way
    EXPECT_EQ(cmd.uv[0], Vec2(0, 0));
    // The texture is cut along with the rectangle, not squeezed into it: u stops at 0.25, while v
    // runs from 0 at the top to 1 at the bottom.
    EXPECT_EQ(cmd.uv[2], Vec2(0.25f, 1));

    bar->fillMethod = ImageFillMethod::Radial360;
    bar->fillAmount = 0.5f;
    ui->BuildDrawList();
    EXPECT_EQ(ui->DrawList().Commands().size(), 2u);
    bar->fillAmount = 0;
    ui->BuildDrawList();
    EXPECT_TRUE(ui->DrawList().Commands().empty());
}

class SpriteTest : public uitest::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        previousRoot = engine::Resources::ContentRoot();
        std::filesystem::create_directories(dir / "UI");
        WritePng(dir / "UI/Wide.png", 200, 100);
        std::ofstream(dir / "UI/Broken.png") << "not a png at all, but long enough to be read";
        engine::Resources::SetContentRoot(dir.Path());
        // A size cached for the same name under the former root could otherwise be returned.
        engine::SpriteInfo::ClearCache();
    }
    void TearDown() override {
        engine::Resources::SetContentRoot(previousRoot);
        engine::SpriteInfo::ClearCache();
        UiFixture::TearDown();
    }
    static void WritePng(const std::string& path, uint32_t w, uint32_t h) {
        // The length is passed because the bytes contain zeros, which would end a plain C string
        // early. The 16 are the signature (8), the chunk length (4) and the chunk name (4).
        std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (uint32_t v : {w, h}) {
            // PNG stores numbers with the high byte first: 200 becomes 0, 0, 0, 0xc8.
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(static_cast<char>((v >> shift) & 0xff));
        }
        bytes += std::string("\x08\x06\0\0\0", 5);
        // Binary mode keeps the \n bytes from becoming \r\n on Windows. The file ends after the
        // header fields, without checksum or pixels, which is enough for reading a size.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    engine::TempDir dir;
    std::string previousRoot;
};

TEST_F(SpriteTest, SizesComeFromPngHeaders) {
    EXPECT_EQ(engine::SpriteInfo::Size("UI/Wide"), Vec2(200, 100));
    EXPECT_EQ(engine::SpriteInfo::Size("UI/Wide.png"), Vec2(200, 100));
    EXPECT_FALSE(engine::SpriteInfo::Size("UI/Broken").has_value());
    EXPECT_FALSE(engine::SpriteInfo::Size("UI/Missing").has_value());
    EXPECT_FALSE(engine::SpriteInfo::Size("../outside").has_value());
    // The signature alone, ending before the width and height.
    EXPECT_FALSE(engine::SpriteInfo::ParsePngSize(std::string("\x89PNG\r\n\x1a\n", 8)).has_value());
}

TEST_F(SpriteTest, PreserveAspectAndNativeSize) {
    engine::GameObject* canvas = MakeCanvas();
    auto* icon = MakeImage(canvas, "Icon", {0, 0}, {100, 100})->GetComponent<Image>();
    icon->sprite = "UI/Wide";

    const engine::UiRect box{-50, -50, 100, 100};
    EXPECT_EQ(icon->DrawRect(box, {0.5f, 0.5f}), box);  // preserveAspect off
    icon->preserveAspect = true;
    // The 2:1 sprite fills the width and is 50 high; the pivot shares out the 50 left over: 0.5
    // puts 25 below the sprite, 1 puts all 50 there.
    EXPECT_EQ(icon->DrawRect(box, {0.5f, 0.5f}), (engine::UiRect{-50, -25, 100, 50}));
    EXPECT_EQ(icon->DrawRect(box, {0.5f, 1}), (engine::UiRect{-50, 0, 100, 50}));  // kept at the top

    ui->BuildDrawList();
    ASSERT_EQ(ui->DrawList().Commands().size(), 1u);
    EXPECT_EQ(ui->DrawList().Commands()[0].corners[0], Px({-50, 25}));

    EXPECT_TRUE(icon->SetNativeSize());
    EXPECT_EQ(icon->rectTransform()->sizeDelta, Vec2(200, 100));
    icon->sprite = "UI/Missing";
    EXPECT_FALSE(icon->SetNativeSize());
    // preserveAspect is still on, but without a sprite size there is no ratio to keep, so the
    // whole box is used.
    EXPECT_EQ(icon->DrawRect(box, {0.5f, 0.5f}), box);
}

}  // namespace
