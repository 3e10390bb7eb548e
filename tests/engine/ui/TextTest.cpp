// Text measurement: the interface font's own widths and line breaks, at the element's width.

#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using TextTest = uitest::UiFixture;

TEST_F(TextTest, PreferredSizeUsesTheFontAndWrapsAtTheRectWidth) {
    engine::GameObject* canvas = MakeCanvas();
    auto* label = MakeBox(canvas, "Label", {0, 0}, {1000, 40})->AddComponent<engine::Text>();
    label->text = "Upgrade the crusher";
    label->fontSize = 30;
    const engine::Font& font = engine::Font::Default();
    EXPECT_NEAR(label->PreferredWidth(), font.MeasureWidth(label->text, 30), 1e-3f);
    EXPECT_NEAR(label->PreferredHeight(), font.LineHeight(30), 1e-3f);

    // Narrower than the text: three words on three lines; without wrapping, still one.
    label->rectTransform()->sizeDelta.x = font.MeasureWidth("crusher", 30) + 1;
    EXPECT_NEAR(label->PreferredHeight(), 3 * font.LineHeight(30), 1e-3f);
    label->wrap = false;
    EXPECT_NEAR(label->PreferredHeight(), font.LineHeight(30), 1e-3f);

    label->bold = true;
    label->text = "12,345\n6";
    EXPECT_NEAR(label->PreferredWidth(), engine::Font::DefaultBold().MeasureWidth("12,345", 30), 1e-3f);
    EXPECT_NEAR(label->PreferredHeight(), 2 * engine::Font::DefaultBold().LineHeight(30), 1e-3f);
}

}  // namespace
