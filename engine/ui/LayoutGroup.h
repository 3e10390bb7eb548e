#pragma once
// Places the active children of its object in a column, a row or a grid of equal cells, top to bottom and
// left to right in sibling order, for shop lists and collection pages. Children are anchored at the group's
// top-left corner and positioned through their anchoredPosition; the block of children sits inside the
// padding where childAlignment puts it. With fitContent the group grows or shrinks its own height (column,
// grid) or width (row) to hold them, as scroll view content needs. The interface lays groups out every
// frame before drawing; Apply() does it at once.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class LayoutGroup : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<LayoutGroup>& type);
    /// Lays out the children now (and resizes the group when fitContent is set).
    void Apply();
    /// The size the children need, padding included, in local units: the column's or row's length along
    /// its axis and its widest child across it; the grid's cells.
    Vec2 ContentSize() const;

    /* FIELDS */
    LayoutKind layout = LayoutKind::Vertical;
    /// Left, right, top, bottom, in local units.
    Vec4 padding{0, 0, 0, 0};
    /// Gap between neighbours: x between columns, y between rows.
    Vec2 spacing{0, 0};
    /// The size of every grid cell (grids only).
    Vec2 cellSize{100, 100};
    /// Grid columns; 0 fits as many as the width allows (at least one).
    int constraintCount = 0;
    /// Where the block of children sits inside the padded rect when it is smaller.
    TextAlign childAlignment = TextAlign::UpperLeft;
    /// Column: children take the inner width; row: the inner height. Grids always size cells.
    bool stretchChildren = false;
    bool fitContent = false;

  private:
    int Columns(float innerWidth, size_t count) const;
};

}  // namespace engine
