// Rectangles of interface elements: a table of anchors, pivots and sizes on canvases scaled to several
// window sizes, rectangles inside parents (turned and scaled ones too), the pixel <-> local conversions the
// joystick uses, and the anchored position conversions.

#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::Rect2D;
using engine::RectTransform;
using engine::Vec2;

constexpr float kTol = 1e-3f;

void ExpectRect(const Rect2D& actual, const Rect2D& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << label;
    EXPECT_NEAR(actual.y, expected.y, kTol) << label;
    EXPECT_NEAR(actual.w, expected.w, kTol) << label;
    EXPECT_NEAR(actual.h, expected.h, kTol) << label;
}

void ExpectVec(Vec2 actual, Vec2 expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << label;
    EXPECT_NEAR(actual.y, expected.y, kTol) << label;
}

struct PlacementCase {
    std::string name;
    Vec2 screen;
    float match;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect2D expected;  // window pixels
};

std::ostream& operator<<(std::ostream& os, const PlacementCase& c) {
    return os << c.name;
}

class RectPlacement : public uitest::UiFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RectPlacement, ScreenRectFollowsAnchorsPivotAndCanvasScale) {
    const PlacementCase& c = GetParam();
    ui->SetScreenSize(c.screen);
    GameObject* canvas = MakeCanvas();
    canvas->GetComponent<engine::Canvas>()->matchWidthOrHeight = c.match;
    auto* rt = runtime->CreateObject("E", canvas)->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;

    ExpectRect(rt->ScreenRect(), c.expected, c.name);
    // The local rect is the pixel rect in canvas units, placed about the pivot.
    const float scale = canvas->GetComponent<engine::Canvas>()->ScaleFactor();
    EXPECT_NEAR(rt->Rect().width * scale, c.expected.w, kTol);
    EXPECT_NEAR(rt->Rect().x, -c.pivot.x * rt->Rect().width, kTol);
}

const Vec2 kCentre{0.5f, 0.5f};

INSTANTIATE_TEST_SUITE_P(
    Table, RectPlacement,
    ::testing::Values(
        // At the reference size one unit is one pixel; the canvas origin is the screen's centre (384, 640).
        PlacementCase{"PointAtCentre",
                      {768, 1280},
                      0,
                      kCentre,
                      kCentre,
                      kCentre,
                      {0, 0},
                      {100, 50},
                      {334, 615, 100, 50}},
        PlacementCase{"PointMoved",
                      {768, 1280},
                      0,
                      kCentre,
                      kCentre,
                      kCentre,
                      {30, 40},
                      {100, 50},
                      {364, 575, 100, 50}},
        PlacementCase{"PivotLowerLeft",
                      {768, 1280},
                      0,
                      kCentre,
                      kCentre,
                      {0, 0},
                      {0, 0},
                      {100, 100},
                      {384, 540, 100, 100}},
        PlacementCase{
            "TopLeftCorner", {768, 1280}, 0, {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 20, 100, 50}},
        PlacementCase{"BottomRightCorner",
                      {768, 1280},
                      0,
                      {1, 0},
                      {1, 0},
                      {1, 0},
                      {-5, 5},
                      {40, 30},
                      {723, 1245, 40, 30}},
        PlacementCase{
            "StretchFull", {768, 1280}, 0, {0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0}, {0, 0, 768, 1280}},
        PlacementCase{
            "StretchInset", {768, 1280}, 0, {0, 0}, {1, 1}, kCentre, {0, 0}, {-20, -40}, {10, 20, 748, 1240}},
        PlacementCase{
            "TopBar", {768, 1280}, 0, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {0, 0, 768, 100}},
        PlacementCase{"LeftColumnHalfHeight",
                      {768, 1280},
                      0,
                      {0, 0.25f},
                      {0, 0.75f},
                      {0, 0.5f},
                      {8, 0},
                      {64, 0},
                      {8, 320, 64, 640}},
        // Match width: the scale is the window width over 768.
        PlacementCase{"SmallPhoneMatchWidth",
                      {540, 960},
                      0,
                      kCentre,
                      kCentre,
                      kCentre,
                      {0, 0},
                      {100, 50},
                      {234.84375f, 462.421875f, 70.3125f, 35.15625f}},
        PlacementCase{"DoubleMatchWidth",
                      {1536, 2560},
                      0,
                      kCentre,
                      kCentre,
                      kCentre,
                      {10, 10},
                      {100, 50},
                      {688, 1210, 200, 100}},
        // Match height on a wide window: 1280 px high keeps the scale at 1 however wide it is.
        PlacementCase{"WideMatchHeight",
                      {1600, 1280},
                      1,
                      kCentre,
                      kCentre,
                      kCentre,
                      {0, 0},
                      {100, 50},
                      {750, 615, 100, 50}},
        // Half way in log space: twice as wide and half as tall cancel out.
        PlacementCase{"BlendCancels",
                      {1536, 640},
                      0.5f,
                      kCentre,
                      kCentre,
                      kCentre,
                      {0, 0},
                      {100, 50},
                      {718, 295, 100, 50}},
        // Stretching always covers the window, whatever the scale.
        PlacementCase{"StretchOnTablet",
                      {1536, 2048},
                      0.5f,
                      {0, 0},
                      {1, 1},
                      kCentre,
                      {0, 0},
                      {0, 0},
                      {0, 0, 1536, 2048}}),
    [](const ::testing::TestParamInfo<PlacementCase>& p) { return p.param.name; });

using RectTransformTest = uitest::UiFixture;

TEST_F(RectTransformTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    GameObject* go = MakeCanvas();
    auto* canvas = go->GetComponent<engine::Canvas>();
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    };
    const Case cases[] = {
        {{768, 1280}, 0, 1},     {{384, 1280}, 0, 0.5f},
        {{384, 1280}, 1, 1},     {{384, 1280}, 0.5f, std::sqrt(0.5f)},
        {{1080, 1920}, 1, 1.5f}, {{0, 1280}, 0, 1},  // a degenerate window keeps one unit per pixel
        {{384, 1280}, 7, 1}};                        // match is clamped to 0..1
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactorFor(c.screen), c.factor, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
    canvas->referenceResolution = {0, 0};
    EXPECT_EQ(canvas->ScaleFactorFor({768, 1280}), 1.0f);
}

TEST_F(RectTransformTest, ChildrenArePlacedInTheirParentsRect) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeBox(canvas, "Panel", {100, 100}, {200, 200});
    // Lower-left quarter of the panel by anchors alone.
    auto* quarter = runtime->CreateObject("Quarter", panel)->AddComponent<RectTransform>();
    quarter->anchorMin = {0, 0};
    quarter->anchorMax = {0.5f, 0.5f};
    quarter->sizeDelta = {0, 0};
    ExpectRect(quarter->ScreenRect(), {384, 540, 100, 100}, "quarter");

    // A plain object in between takes its parent's rect; a point child at its top-right corner.
    GameObject* plain = runtime->CreateObject("Plain", panel);
    auto* corner = runtime->CreateObject("Corner", plain)->AddComponent<RectTransform>();
    corner->anchorMin = corner->anchorMax = {1, 1};
    corner->sizeDelta = {20, 20};
    ExpectRect(corner->ScreenRect(), {574, 430, 20, 20}, "corner");

    // Growing the parent moves the anchored child with it at once.
    panel->GetComponent<RectTransform>()->sizeDelta = {400, 200};
    ExpectRect(corner->ScreenRect(), {674, 430, 20, 20}, "corner after resize");
}

TEST_F(RectTransformTest, RotationAndScaleTurnAboutThePivot) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeBox(canvas, "Panel", {0, 0}, {200, 100});
    auto* rt = panel->GetComponent<RectTransform>();
    rt->SetRotation(90);
    EXPECT_NEAR(rt->Rect().width, 200, kTol);  // the local rect is unchanged
    ExpectRect(rt->ScreenRect(), {334, 540, 100, 200}, "turned a quarter");
    const auto c = rt->ScreenCorners();
    // Counter-clockwise on screen: the local top-left corner (-100, 50) goes to canvas (-50, -100).
    ExpectVec(c[0], Px({-50, -100}), "top-left corner");
    EXPECT_NEAR(rt->Rotation(), 90, kTol);

    rt->SetRotation(0);
    rt->SetScale({2, 0.5f});
    ExpectRect(rt->ScreenRect(), {184, 615, 400, 50}, "scaled");

    // Turned about y, it narrows as seen from the front (a card flip half way to edge-on).
    rt->SetScale({1, 1});
    rt->transform().SetLocalEulerAngles({0, 60, 0});
    ExpectRect(rt->ScreenRect(), {334, 590, 100, 100}, "flipped 60 degrees");
    rt->transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(rt->ScreenToLocal(Px({0, 0})).has_value());  // edge-on: nothing to hit
    rt->SetRotation(0);
    rt->SetScale({2, 0.5f});

    // A child of a scaled parent is scaled with it.
    GameObject* child = MakeBox(panel, "Child", {50, 0}, {10, 10});
    ExpectRect(child->GetComponent<RectTransform>()->ScreenRect(), {474, 637.5f, 20, 5}, "child of scaled");
}

TEST_F(RectTransformTest, ScreenToLocalInvertsLocalToScreen) {
    GameObject* canvas = MakeCanvas();
    GameObject* area = MakeBox(canvas, "TouchArea", {100, -200}, {300, 300});
    auto* rt = area->GetComponent<RectTransform>();
    const auto local = rt->ScreenToLocal(Px({130, -160}));
    ASSERT_TRUE(local.has_value());
    ExpectVec(*local, {30, 40}, "plain");

    rt->SetRotation(30);
    rt->SetScale({2, 3});
    for (Vec2 p : {Vec2(10, 20), Vec2(-140, 75), Vec2(0, 0)}) {
        const auto back = rt->ScreenToLocal(rt->LocalToScreen(p));
        ASSERT_TRUE(back.has_value());
        ExpectVec(*back, p, "round trip");
    }
    EXPECT_TRUE(rt->ContainsScreenPoint(rt->LocalToScreen({149, 149})));
    EXPECT_FALSE(rt->ContainsScreenPoint(rt->LocalToScreen({151, 0})));

    rt->SetScale({0, 0});
    EXPECT_FALSE(rt->ScreenToLocal(Px({0, 0})).has_value());
}

TEST_F(RectTransformTest, AnchoredPositionConversions) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeBox(canvas, "Panel", {100, 50}, {200, 200});
    auto* item = runtime->CreateObject("Item", panel)->AddComponent<RectTransform>();
    item->anchorMin = item->anchorMax = {0, 1};  // anchored at the panel's top-left corner
    item->pivot = {0, 1};
    item->sizeDelta = {40, 40};

    ExpectVec(item->AnchorReference(), {-100, 100}, "reference");
    item->SetCanvasPosition({20, 60});
    ExpectVec(item->anchoredPosition, {20, -90}, "anchored after SetCanvasPosition");
    ExpectVec(item->CanvasPosition(), {20, 60}, "canvas position");
    ExpectVec(item->ScreenPosition(), Px({20, 60}), "screen position");

    item->SetScreenPosition(Px({0, 0}));
    ExpectVec(item->CanvasPosition(), {0, 0}, "after SetScreenPosition");

    // The Transform's local position is an extra offset (a press animation lowering a button).
    item->transform().SetLocalPosition({0, -5, 0});
    ExpectVec(item->CanvasPosition(), {0, -5}, "offset by the transform");
    item->SetPositionInParent({0, 0});
    ExpectVec(item->PositionInParent(), {0, 0}, "offset kept when placing");

    // Stretched anchors: a size is sizeDelta plus the span of the anchors.
    auto* bar = runtime->CreateObject("Bar", panel)->AddComponent<RectTransform>();
    bar->anchorMin = {0, 0};
    bar->anchorMax = {0.5f, 1};
    bar->SetSizeWithCurrentAnchors(0, 150);
    bar->SetSizeWithCurrentAnchors(1, 20);
    EXPECT_NEAR(bar->sizeDelta.x, 50, kTol);
    EXPECT_NEAR(bar->sizeDelta.y, -180, kTol);
    ExpectVec(bar->Size(), {150, 20}, "size");
}

TEST_F(RectTransformTest, ElementsOffCanvasHaveNoRect) {
    auto* loose = runtime->CreateObject("Loose")->AddComponent<RectTransform>();
    EXPECT_EQ(loose->Rect(), engine::UiRect{});
    EXPECT_FALSE(loose->ScreenToLocal({10, 10}).has_value());
    EXPECT_EQ(loose->RootCanvas(), nullptr);
    loose->SetScreenPosition({10, 10});  // nothing to place against: ignored
    EXPECT_EQ(loose->anchoredPosition, Vec2(0, 0));

    // Nested canvases are plain elements of the outer one.
    GameObject* outer = MakeCanvas("Outer");
    GameObject* inner = MakeBox(outer, "Inner", {0, 0}, {100, 100});
    inner->AddComponent<engine::Canvas>();
    GameObject* leaf = MakeBox(inner, "Leaf", {0, 0}, {10, 10});
    EXPECT_EQ(leaf->GetComponent<RectTransform>()->RootCanvas(), outer->GetComponent<engine::Canvas>());
    EXPECT_FALSE(inner->GetComponent<engine::Canvas>()->IsRootCanvas());
    ExpectRect(leaf->GetComponent<RectTransform>()->ScreenRect(), {379, 635, 10, 10}, "leaf");
}

}  // namespace
