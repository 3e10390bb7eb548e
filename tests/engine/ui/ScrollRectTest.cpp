// Scroll views: clamping at the content's ends (long and short content, either pivot side), normalized
// positions, dragging through the pointer routing with the glide after it, and the viewport's clip.

#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::ScrollMovement;
using engine::ScrollRect;
using engine::Vec2;

// A 200 x 300 view at the centre of the screen over content as wide as the view, pinned to its top.
class ScrollRectTest : public uitest::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* canvas = MakeCanvas();
        view = MakeImage(canvas, "Scroll", {0, 0}, {200, 300});
        scroll = view->AddComponent<ScrollRect>();
        GameObject* box = runtime->CreateObject("Content", view);
        content = box->AddComponent<RectTransform>();
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1000};
        scroll->content = content;
    }

    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, ClampedContentNeverUncoversTheView) {
    struct Case {
        float contentHeight, pivotY, scrollBy, anchoredY;
    };
    const Case cases[] = {
        {1000, 1, 300, 300}, {1000, 1, -100, 0}, {1000, 1, 10000, 700},
        {100, 1, 50, 0},     {100, 1, -50, 0},    // short content stays at the top
        {100, 0, 0, -300},   {100, 0, 80, -300},  // pivot at the bottom: short content rests there
    };
    for (const Case& c : cases) {
        content->sizeDelta = {0, c.contentHeight};
        content->pivot = {0.5f, c.pivotY};
        content->anchoredPosition = {0, 0};
        scroll->ScrollBy({0, c.scrollBy});
        scroll->Clamp();
        EXPECT_NEAR(content->anchoredPosition.y, c.anchoredY, 1e-3f)
            << c.contentHeight << " pivot " << c.pivotY << " by " << c.scrollBy;
    }

    // Only the enabled axes move; Unrestricted lets the content go anywhere.
    content->sizeDelta = {0, 1000};
    content->pivot = {0.5f, 1};
    content->anchoredPosition = {0, 0};
    scroll->ScrollBy({50, 100});
    EXPECT_EQ(content->anchoredPosition, Vec2(0, 100));
    scroll->movementType = ScrollMovement::Unrestricted;
    scroll->ScrollBy({0, -400});
    EXPECT_NEAR(content->anchoredPosition.y, -300, 1e-3f);
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-5f);  // at the top
    scroll->ScrollBy({0, 700});
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-5f);
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(content->anchoredPosition.y, 350, 1e-3f);
    scroll->SetNormalizedPosition({0, 2});  // clamped at the top
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    EXPECT_EQ(scroll->NormalizedPosition().x, 0);  // the content is no wider than the view

    scroll->content = nullptr;  // nothing to scroll: harmless
    scroll->ScrollBy({0, 10});
    EXPECT_EQ(scroll->NormalizedPosition(), Vec2(0, 0));
}

TEST_F(ScrollRectTest, DraggingScrollsAndTheContentGlidesAfterTheRelease) {
    Frames(1);  // the scroll view starts
    Down({0, 0});
    Move({0, 20});  // past the drag threshold: the drag starts here
    Move({0, 120});
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_NEAR(content->anchoredPosition.y, 100, 1e-3f);
    Up({0, 120});
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_GT(scroll->Velocity().y, 0);

    Frames(1);
    const float afterOne = content->anchoredPosition.y;
    EXPECT_GT(afterOne, 100);
    Frames(600);
    EXPECT_EQ(scroll->Velocity(), Vec2(0, 0));
    const float rest = content->anchoredPosition.y;
    EXPECT_GT(rest, afterOne);
    EXPECT_LE(rest, 700 + 1e-3f);
    Frames(5);
    EXPECT_EQ(content->anchoredPosition.y, rest);

    // A press stops a glide.
    Down({0, 0});
    Move({0, -20});
    Move({0, -220});
    Up({0, -220});
    EXPECT_NE(scroll->Velocity(), Vec2(0, 0));
    Down({0, 0});
    EXPECT_EQ(scroll->Velocity(), Vec2(0, 0));
    Up({0, 0});
}

TEST_F(ScrollRectTest, ContentLaidOutByAGroupIsMeasuredAndClippedToTheView) {
    auto* layout = content->gameObject().AddComponent<engine::LayoutGroup>();
    layout->fitContent = true;
    layout->stretchChildren = true;
    for (int i = 0; i < 10; ++i)
        MakeImage(&content->gameObject(), "Row" + std::to_string(i), {0, 0}, {0, 100});

    scroll->ScrollBy({0, 5000});
    EXPECT_NEAR(content->anchoredPosition.y, 700, 1e-3f);  // ten rows of 100 in a view of 300

    ui->BuildDrawList();
    const auto& cmds = ui->DrawList().Commands();
    // The view's own image, then the three rows still in view (the rest are culled), clipped to the view.
    ASSERT_EQ(cmds.size(), 4u);
    for (size_t i = 1; i < cmds.size(); ++i) {
        EXPECT_TRUE(cmds[i].clipped);
        EXPECT_EQ(cmds[i].clip.x, 284);
        EXPECT_EQ(cmds[i].clip.y, 490);
        EXPECT_EQ(cmds[i].clip.h, 300);
    }
    // Rows scrolled out of the view no longer catch the pointer.
    EXPECT_EQ(ui->Raycast(Px({0, 0})), content->gameObject().FindChild("Row8"));
    EXPECT_EQ(ui->Raycast(Px({0, 160})), nullptr);
}

}  // namespace
