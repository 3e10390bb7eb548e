// The joystick as every scene with one shows it: ring and knob are round images, not the plain rectangles an
// image without a sprite draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/render/ImageFile.h"
#include "engine/ui/Image.h"
#include "game/vehicles/JoystickControl.h"
#include "tests/game/core/ShippedContentFixture.h"

namespace {

using JoystickImagesTest = testsupport::ShippedContentFixture;

// The opacity (0..255) of `img` at (x, y) in pixels from its top-left corner.
int AlphaAt(const engine::ImageFile& img, double x, double y) {
    const int px = std::clamp(static_cast<int>(x), 0, img.width - 1);
    const int py = std::clamp(static_cast<int>(y), 0, img.height - 1);
    return img.rgba[(static_cast<size_t>(py) * img.width + px) * 4 + 3];
}

// Why `sprite` is not a round image, or nothing when it is: opaque all round a circle just inside its edge,
// and nothing drawn beyond the circle that fills the image (where a square's corners are).
std::optional<std::string> NotRound(const std::string& sprite) {
    if (sprite.empty()) return "no sprite: the image is drawn as a plain rectangle";
    const std::optional<engine::ImageFile> img = engine::ImageFile::Load(sprite);
    if (!img) return "'" + sprite + "' does not load";
    if (img->width != img->height) return "'" + sprite + "' is not square";
    const double c = img->width / 2.0;
    for (int k = 0; k < 16; ++k) {
        const double a = k * 22.5 * 3.14159265358979 / 180;
        if (AlphaAt(*img, c + 0.95 * c * std::cos(a), c + 0.95 * c * std::sin(a)) < 200)
            return "'" + sprite + "' is not opaque all round its edge (at " + std::to_string(k * 22.5) +
                   " deg)";
    }
    for (int y = 0; y < img->height; ++y) {
        for (int x = 0; x < img->width; ++x) {
            if (std::hypot(x + 0.5 - c, y + 0.5 - c) > c && AlphaAt(*img, x, y) != 0)
                return "'" + sprite + "' draws outside its circle at (" + std::to_string(x) + ", " +
                       std::to_string(y) + ")";
        }
    }
    return std::nullopt;
}

TEST_F(JoystickImagesTest, EveryScenesRingAndKnobAreRound) {
    for (const char* name : {"GameScene", "TruckTest", "Demo"}) {
        SCOPED_TRACE(name);
        engine::Scene* loaded = runtime->LoadSceneNow(name);
        ASSERT_NE(loaded, nullptr);
        const game::JoystickControl* js = runtime->FindObjectOfType<game::JoystickControl>(true);
        ASSERT_NE(js, nullptr);
        for (const engine::Image* image : {js->joystickBgImage.Get(), js->joystickImage.Get()}) {
            ASSERT_NE(image, nullptr);
            const std::optional<std::string> why = NotRound(image->sprite);
            EXPECT_FALSE(why.has_value()) << image->gameObject().Name() << ": " << why.value_or("");
            // Idle, they stay hidden until a touch.
            EXPECT_FLOAT_EQ(image->color.a, 0) << image->gameObject().Name();
        }
    }
}

}  // namespace
