// Buttons: the tint of each state on the target graphic, the press, release and click events, and what a
// disabled button leaves behind.

#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;

class ButtonTest : public uitest::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* canvas = MakeCanvas();
        GameObject* go = MakeImage(canvas, "Buy", {0, 0}, {200, 100});
        button = go->AddComponent<Button>();
        button->onPressed.Connect(button, [this] { events.push_back("pressed"); });
        button->onReleased.Connect(button, [this] { events.push_back("released"); });
        button->onClick.Connect(button, [this] { events.push_back("click"); });
        image = go->GetComponent<Image>();
        image->color = Color(1, 0.5f, 0.5f, 1);
    }

    Button* button = nullptr;
    Image* image = nullptr;
    std::vector<std::string> events;
};

TEST_F(ButtonTest, EventsOfAClickAndOfAPressReleasedElsewhere) {
    Down({0, 0});
    Up({50, 20});  // still over the button
    Down({0, 0});
    Up({0, 300});  // dragged off: released, but no click
    EXPECT_EQ(events, (std::vector<std::string>{"pressed", "released", "click", "pressed", "released"}));
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonTest, TintShowsPressedAndDisabledWithoutChangingTheColour) {
    Frames(1);
    EXPECT_EQ(image->Tint(), Color::White());
    Down({0, 0});
    EXPECT_EQ(image->Tint(), Button::DefaultPressedColor);
    EXPECT_EQ(image->DrawColor(), Color(0.784f, 0.392f, 0.392f, 1));
    EXPECT_EQ(image->color, Color(1, 0.5f, 0.5f, 1));
    Up({0, 0});
    EXPECT_EQ(image->Tint(), Color::White());

    // A canvas group turning the button off is seen by the next frame's tint.
    GameObject* root = &button->gameObject();
    root->AddComponent<engine::CanvasGroup>()->interactable = false;
    Frames(1);
    EXPECT_EQ(image->Tint(), Button::DefaultDisabledColor);
    ui->BuildDrawList();
    EXPECT_NEAR(ui->DrawList().Commands()[0].color.a, 0.5f, 1e-6f);

    // Disabling the button leaves its graphic untinted.
    button->SetEnabled(false);
    EXPECT_EQ(image->Tint(), Color::White());
}

TEST_F(ButtonTest, TargetGraphicCanBeAnotherElement) {
    GameObject* icon = MakeImage(&button->gameObject(), "Icon", {0, 0}, {20, 20});
    auto* iconImage = icon->GetComponent<Image>();
    button->targetGraphic = iconImage;
    Down({0, 0});  // the press lands on the icon and bubbles to the button
    EXPECT_EQ(iconImage->Tint(), Button::DefaultPressedColor);
    EXPECT_EQ(image->Tint(), Color::White());
    Up({0, 0});
    EXPECT_EQ(events.back(), "click");

    runtime->DestroyImmediate(icon);
    EXPECT_EQ(button->TargetGraphic(), image);  // the reference reads as none: its own image again
    Frames(1);
}

}  // namespace
