/*
 * Measures the children as one block, aligns that block inside the padding, then writes each
 * child's anchors, size and anchored position. Apply fits the group's own size first and resolves
 * its space afterwards, so children are placed against the new size. Measuring and placing share
 * the same child filter and column count, which keeps the block in step with the cells. Values set
 * by hand on a child's position or anchors are lost at the next layout.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Inactive children and those without a RectTransform take no slot, so the ones after them close
// the gap.
std::vector<RectTransform*> LaidOutChildren(const GameObject& go) {
    std::vector<RectTransform*> out;
    for (size_t i = 0; i < go.ChildCount(); ++i) {
        GameObject* child = go.Child(i);
        if (!child->ActiveSelf()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Fractions of the free space left of and above the block for each alignment.
Vec2 AlignmentFactors(TextAlign a) {
    // Reads the value as row times three plus column: 5 is column 2, row 1, giving (1, 0.5).
    // Values out of range fall back to the upper left.
    const int i = static_cast<int>(a);
    if (i < 0 || i > 8) return {0, 0};
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

float FiniteOrZero(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// Puts the child's top-left corner at `topLeft` (x right, y down from the group's top-left corner) with
// `size`, through anchors pinned to the group's top-left corner.
void Place(RectTransform& child, Vec2 topLeft, Vec2 size) {
    // With both anchors on one point the parent's size no longer adds to the child's, so sizeDelta
    // is the whole size.
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    // RectTransform::PlaceIn adds the transform's local position to anchoredPosition, so it is
    // taken off here to cancel out.
    const Vec3& offset = child.transform().LocalPosition();
    // The anchored position locates the pivot, with y up. A top-left of (10, 20), size (100, 50)
    // and a centred pivot give (60, -45).
    child.anchoredPosition = {topLeft.x + child.pivot.x * size.x - offset.x,
                              -(topLeft.y + (1 - child.pivot.y) * size.y) - offset.y};
}

// The child's size in local units as its fields make it (before placement: children's anchors may still
// stretch; after the first placement they are points and sizeDelta is the size).
Vec2 ChildSize(const RectTransform& child, Vec2 parentSize) {
    // Anchors from 0 to 1 in a parent 300 wide with a sizeDelta of -20 make a child 280 wide.
    return (child.anchorMax - child.anchorMin) * parentSize + child.sizeDelta;
}

}  // namespace

int LayoutGroup::Columns(float innerWidth, size_t count) const {
    // A fixed count is used as given, even when the cells overflow the width or outnumber the
    // children.
    if (constraintCount > 0) return constraintCount;
    const float step = FiniteOrZero(cellSize.x) + FiniteOrZero(spacing.x);
    int columns = 1;
    // N columns have N - 1 gaps, so one extra gap is added to the width before dividing: 320 wide
    // with cells of 100 and gaps of 10 gives 330 / 110 = 3.
    if (step > 0) columns = static_cast<int>(std::floor((innerWidth + FiniteOrZero(spacing.x)) / step));
    // The lower bound of 1 matters because callers divide by the result; the upper bound is kept
    // at 1 or more so the range stays valid with no children.
    return std::clamp(columns, 1, static_cast<int>(std::max<size_t>(count, 1)));
}

Vec2 LayoutGroup::ContentSize() const {
    const auto children = LaidOutChildren(gameObject());
    const auto space = RectTransform::SpaceOf(gameObject());
    // Outside a canvas the own size counts as zero, so a child's stretch adds nothing to its
    // measured size.
    const Vec2 own = space ? space->rect.Size() : Vec2(0, 0);
    const Vec2 pad(FiniteOrZero(padding.x) + FiniteOrZero(padding.y),
                   FiniteOrZero(padding.z) + FiniteOrZero(padding.w));
    const size_t n = children.size();
    if (layout == LayoutKind::Grid) {
        const int columns = Columns(own.x - pad.x, n);
        // Rounds up: 7 children in 3 columns need 3 rows.
        const size_t rows = n == 0 ? 0 : (n + columns - 1) / columns;
        // Counts only columns that hold a child, so 2 children under a fixed count of 5 form a
        // block two cells wide and are aligned as such.
        const size_t usedColumns = std::min<size_t>(n, static_cast<size_t>(columns));
        const Vec2 cells(static_cast<float>(usedColumns), static_cast<float>(rows));
        const Vec2 gaps(std::max(0.0f, cells.x - 1), std::max(0.0f, cells.y - 1));
        return pad + cells * cellSize + gaps * spacing;
    }
    const int along = layout == LayoutKind::Vertical ? 1 : 0;
    const int across = 1 - along;
    Vec2 size(0, 0);
    for (const RectTransform* child : children) {
        const Vec2 s = ChildSize(*child, own);
        size[along] += FiniteOrZero(s[along]);
        size[across] = std::max(size[across], FiniteOrZero(s[across]));
    }
    // Gaps lie between children only; a single child or none adds no spacing.
    if (n > 1) size[along] += FiniteOrZero(spacing[along]) * static_cast<float>(n - 1);
    return size + pad;
}

void LayoutGroup::Apply() {
    auto* self = GetComponent<RectTransform>();
    const auto children = LaidOutChildren(gameObject());
    // Has to come before the space is resolved below, or the children would be aligned against the
    // old size.
    if (fitContent && self) {
        const int axis = layout == LayoutKind::Horizontal ? 0 : 1;
        self->SetSizeWithCurrentAnchors(axis, ContentSize()[axis]);
    }
    const auto space = RectTransform::SpaceOf(gameObject());
    if (!space) return;
    const Vec2 own = space->rect.Size();
    const float left = FiniteOrZero(padding.x), right = FiniteOrZero(padding.y),
                top = FiniteOrZero(padding.z), bottom = FiniteOrZero(padding.w);
    const Vec2 inner(own.x - left - right, own.y - top - bottom);
    const Vec2 align = AlignmentFactors(childAlignment);
    // Measured again after the fit, since children whose anchors still stretch depend on the
    // group's size. Padding is taken off because `start` adds it itself.
    const Vec2 block = ContentSize() - Vec2(left + right, top + bottom);
    // Free space inside the padding (x to the right, y downwards), shared out by the alignment.
    const Vec2 start(left + std::max(0.0f, inner.x - block.x) * align.x,
                     top + std::max(0.0f, inner.y - block.y) * align.y);

    if (layout == LayoutKind::Grid) {
        const int columns = Columns(inner.x, children.size());
        const Vec2 cell(FiniteOrZero(cellSize.x), FiniteOrZero(cellSize.y));
        for (size_t i = 0; i < children.size(); ++i) {
            // Fills row by row: with 3 columns, child 4 goes to column 1, row 1.
            const float col = static_cast<float>(i % columns), row = static_cast<float>(i / columns);
            Place(*children[i], start + Vec2(col * (cell.x + spacing.x), row * (cell.y + spacing.y)), cell);
        }
        return;
    }
    const int along = layout == LayoutKind::Vertical ? 1 : 0;
    const int across = 1 - along;
    float cursor = 0;
    for (RectTransform* child : children) {
        // Read before Place, which overwrites the anchors and sizeDelta it is computed from.
        Vec2 size = ChildSize(*child, own);
        // Place stores the stretched size in sizeDelta, so clearing stretchChildren later does not
        // bring the child's earlier size back.
        if (stretchChildren) size[across] = inner[across];
        Vec2 topLeft = start;
        topLeft[along] += cursor;
        // `start` has already aligned the block; this aligns a narrower child within it. Centred
        // in a block 200 wide, a child 100 wide moves 50 further.
        if (!stretchChildren) topLeft[across] += std::max(0.0f, block[across] - size[across]) * align[across];
        Place(*child, topLeft, size);
        cursor += FiniteOrZero(size[along]) + FiniteOrZero(spacing[along]);
    }
}

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& type) {
    type.Field("layout", &LayoutGroup::layout)
        .Field("padding", &LayoutGroup::padding)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("cellSize", &LayoutGroup::cellSize)
        .Field("constraintCount", &LayoutGroup::constraintCount)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("stretchChildren", &LayoutGroup::stretchChildren)
        .Field("fitContent", &LayoutGroup::fitContent);
}

}  // namespace engine
