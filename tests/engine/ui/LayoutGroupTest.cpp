// Layout groups: a table of columns, rows and grids (padding, spacing, alignment, stretching, fitting the
// content), inactive children, and layout done by the frame without being asked.

#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::LayoutGroup;
using engine::LayoutKind;
using engine::RectTransform;
using engine::TextAlign;
using engine::UiRect;
using engine::Vec2;
using engine::Vec4;

// Places children with a layout group and compares them, in canvas units with y up, with
// rectangles worked out by hand. Each LayoutCase holds the settings of one group, the sizes of its
// children and the expected result; the parameterised test builds the group from it, applies the
// layout directly and reads the children back through CanvasRect. The last test leaves the layout
// to a frame or to the interface as a whole, and covers a hidden child and a group turned off.
struct LayoutCase {
    // Also names the test instance, so it must be unique and hold only letters, digits or
    // underscores.
    std::string name;
    LayoutKind kind;
    // Left, right, top, bottom: {10, 10, 20, 0} leaves 180 of the 200 across and 280 of the 300
    // down.
    Vec4 padding;
    Vec2 spacing;
    TextAlign align = TextAlign::UpperLeft;
    // Works across the line only: children of a column take the full inner width, those of a row
    // the full inner height.
    bool stretch = false;
    // Sizes the group to its content along a column or row, and in height for a grid; the other
    // dimension stays.
    bool fit = false;
    // Used by grids; 0 takes as many columns as fit the width.
    int columns = 0;
    // A grid gives its children the cell size instead, so its cases just say {1, 1}.
    std::vector<Vec2> childSizes;
    std::vector<UiRect>
        expected;  // canvas units; the group is 200 x 300 at the centre: x -100..100, y -150..150
    // The group's size after layout. It comes last so that only cases whose size changes need to
    // give it.
    Vec2 groupSize{200, 300};
};

std::ostream& operator<<(std::ostream& os, const LayoutCase& c) {
    return os << c.name;
}

class LayoutTable : public uitest::UiFixture, public ::testing::WithParamInterface<LayoutCase> {
  protected:
    // The rect of an element in canvas units, through its pixels.
    static UiRect CanvasRect(const GameObject* go) {
        const engine::Rect2D r = go->GetComponent<RectTransform>()->ScreenRect();
        // Pixels run down from the top left, canvas units up from the centre, so the lower edge
        // r.y + r.h becomes y. On a 768 x 1280 screen, pixels {334, 615, 100, 50} give {-50, -25,
        // 100, 50}. Sizes pass through unchanged, so one unit must be one pixel.
        return {r.x - Screen.x / 2, Screen.y / 2 - r.y - r.h, r.w, r.h};
    }
};

TEST_P(LayoutTable, ChildrenArePlacedInOrder) {
    const LayoutCase& c = GetParam();
    GameObject* canvas = MakeCanvas();
    GameObject* group = MakeBox(canvas, "Group", {0, 0}, {200, 300});
    auto* layout = group->AddComponent<LayoutGroup>();
    layout->layout = c.kind;
    layout->padding = c.padding;
    layout->spacing = c.spacing;
    layout->cellSize = {50, 50};
    layout->childAlignment = c.align;
    layout->stretchChildren = c.stretch;
    layout->fitContent = c.fit;
    layout->constraintCount = c.columns;
    std::vector<GameObject*> children;
    for (size_t i = 0; i < c.childSizes.size(); ++i) {
        // Children start stretched and scattered: the group decides.
        GameObject* child = MakeBox(group, "C" + std::to_string(i), {37, -12}, c.childSizes[i]);
        children.push_back(child);
    }

    layout->Apply();
    // Must stop the test on a mismatch, as the loop below indexes `expected` by child.
    ASSERT_EQ(children.size(), c.expected.size());
    for (size_t i = 0; i < children.size(); ++i) {
        const UiRect r = CanvasRect(children[i]);
        EXPECT_NEAR(r.x, c.expected[i].x, 1e-3f) << c.name << " child " << i;
        EXPECT_NEAR(r.y, c.expected[i].y, 1e-3f) << c.name << " child " << i;
        EXPECT_NEAR(r.width, c.expected[i].width, 1e-3f) << c.name << " child " << i;
        EXPECT_NEAR(r.height, c.expected[i].height, 1e-3f) << c.name << " child " << i;
    }
    EXPECT_EQ(group->GetComponent<RectTransform>()->Size(), c.groupSize);
    // Laying out again changes nothing.
    const UiRect first = CanvasRect(children[0]);
    // A fitted group begins this pass at its new size, so a result that leaned on the former size
    // or positions would move.
    layout->Apply();
    EXPECT_EQ(CanvasRect(children[0]), first);
}

// The heights and two gaps of 5 make a block of 100; the differing widths show how each child is
// aligned.
const std::vector<Vec2> kThree{{100, 30}, {80, 40}, {120, 20}};

// Column: the inner top is 150 - 20 = 130, so the lower edges are 130 - 30 = 100, 100 - 5 - 40 =
// 55 and 55 - 5 - 20 = 30. RowRight: 30 + 10 + 50 = 90 must end at 100, so it starts at 10.
// GridTwoColumnsFitted: two cells and a gap are 110 wide and start at -55; the height is 10 + 50 +
// 10 + 50 + 10 = 130.
INSTANTIATE_TEST_SUITE_P(
    Table, LayoutTable,
    ::testing::Values(
        // Padding left 10, top 20; 5 between rows.
        LayoutCase{"Column",
                   LayoutKind::Vertical,
                   {10, 10, 20, 0},
                   {0, 5},
                   TextAlign::UpperLeft,
                   false,
                   false,
                   0,
                   kThree,
                   {{-90, 100, 100, 30}, {-90, 55, 80, 40}, {-90, 30, 120, 20}}},
        LayoutCase{"ColumnCentred",
                   LayoutKind::Vertical,
                   {10, 10, 20, 0},
                   {0, 5},
                   TextAlign::UpperCenter,
                   false,
                   false,
                   0,
                   kThree,
                   {{-50, 100, 100, 30}, {-40, 55, 80, 40}, {-60, 30, 120, 20}}},
        // The block of 100 units sits in the middle of the 280 inside the padding.
        LayoutCase{"ColumnMiddle",
                   LayoutKind::Vertical,
                   {10, 10, 20, 0},
                   {0, 5},
                   TextAlign::MiddleLeft,
                   false,
                   false,
                   0,
                   kThree,
                   {{-90, 10, 100, 30}, {-90, -35, 80, 40}, {-90, -60, 120, 20}}},
        LayoutCase{"ColumnStretched",
                   LayoutKind::Vertical,
                   {10, 10, 20, 0},
                   {0, 5},
                   TextAlign::UpperLeft,
                   true,
                   false,
                   0,
                   kThree,
                   {{-90, 100, 180, 30}, {-90, 55, 180, 40}, {-90, 30, 180, 20}}},
        // Fitting the column: 20 + 30 + 5 + 40 + 5 + 20 = 120 high, about the group's centre pivot.
        LayoutCase{"ColumnFitted",
                   LayoutKind::Vertical,
                   {10, 10, 20, 0},
                   {0, 5},
                   TextAlign::UpperLeft,
                   false,
                   true,
                   0,
                   kThree,
                   {{-90, 10, 100, 30}, {-90, -35, 80, 40}, {-90, -60, 120, 20}},
                   {200, 120}},
        LayoutCase{"RowRight",
                   LayoutKind::Horizontal,
                   {0, 0, 0, 0},
                   {10, 0},
                   TextAlign::LowerRight,
                   false,
                   false,
                   0,
                   {{30, 40}, {50, 60}},
                   {{10, -150, 30, 40}, {50, -150, 50, 60}}},
        LayoutCase{"RowStretchedFitted",
                   LayoutKind::Horizontal,
                   {5, 5, 10, 10},
                   {10, 0},
                   TextAlign::UpperLeft,
                   true,
                   true,
                   0,
                   {{30, 40}, {50, 60}},
                   {{-45, -140, 30, 280}, {-5, -140, 50, 280}},
                   {100, 300}},
        // 200 wide holds three 50 cells with 10 between them.
        LayoutCase{"Grid",
                   LayoutKind::Grid,
                   {0, 0, 0, 0},
                   {10, 10},
                   TextAlign::UpperLeft,
                   false,
                   false,
                   0,
                   {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}},
                   {{-100, 100, 50, 50},
                    {-40, 100, 50, 50},
                    {20, 100, 50, 50},
                    {-100, 40, 50, 50},
                    {-40, 40, 50, 50}}},
        // Two columns, the block centred across; fitted to its two rows.
        LayoutCase{"GridTwoColumnsFitted",
                   LayoutKind::Grid,
                   {0, 0, 10, 10},
                   {10, 10},
                   TextAlign::UpperCenter,
                   false,
                   true,
                   2,
                   {{1, 1}, {1, 1}, {1, 1}},
                   {{-55, 5, 50, 50}, {5, 5, 50, 50}, {-55, -55, 50, 50}},
                   {200, 130}}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) { return p.param.name; });

using LayoutGroupTest = uitest::UiFixture;

TEST_F(LayoutGroupTest, InactiveChildrenTakeNoPlaceAndTheFrameLaysOut) {
    GameObject* canvas = MakeCanvas();
    GameObject* list = MakeBox(canvas, "List", {0, 0}, {200, 300});
    auto* layout = list->AddComponent<LayoutGroup>();
    layout->spacing = {0, 10};
    GameObject* a = MakeBox(list, "A", {0, 0}, {100, 40});
    GameObject* hidden = MakeBox(list, "Hidden", {0, 0}, {100, 40});
    hidden->SetActive(false);
    GameObject* b = MakeBox(list, "B", {0, 0}, {100, 40});
    runtime->CreateObject("Plain", list);  // no RectTransform: not laid out

    Frames(1);  // the frame lays out before it draws
    auto* rb = b->GetComponent<RectTransform>();
    // Measured from the list's top-left corner to the child's centre: 40 + 10 + 20 = 70 down. Once
    // Hidden is shown, its 40 and another gap of 10 make that 120.
    EXPECT_EQ(rb->anchoredPosition, Vec2(50, -70));
    EXPECT_EQ(a->GetComponent<RectTransform>()->anchoredPosition, Vec2(50, -20));

    hidden->SetActive(true);
    ui->ApplyLayout();
    EXPECT_EQ(rb->anchoredPosition, Vec2(50, -120));
    EXPECT_EQ(layout->ContentSize(), Vec2(100, 140));

    // Disabled, it lets children be.
    layout->SetEnabled(false);
    // Moved off its place on purpose: a group still at work would put it back at (50, -120).
    rb->anchoredPosition = {0, 0};
    ui->ApplyLayout();
    EXPECT_EQ(rb->anchoredPosition, Vec2(0, 0));
}

}  // namespace
