// Layout groups: arrange the active children of an element — in a row, in a column, or in a grid of
// equal cells — with padding, spacing and alignment. Inactive children take no place. Laid-out
// children are anchored to the group's top-left corner; the group sets their positions (and sizes
// where it controls them) every frame in the UI pass.
#pragma once

#include <vector>

#include "engine/ui/layout_types.h"
#include "engine/ui/rect_transform.h"

namespace ke
{

class LayoutGroup : public Component
{
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Places the children now.
    virtual void SetLayout() = 0;

protected:
    RectTransform* rect() const { return AsRect(transform()); }
    /// Active rect-transform children, in order.
    std::vector<RectTransform*> LayoutChildren() const;
    /// Where content of `required` size (padding excluded) starts along `axis` (0 x from the left, 1 y
    /// down from the top), by the alignment.
    float StartOffset(int axis, float required) const;
    /// Puts `child` at `pos` from the group's left (axis 0) or top (axis 1) edge with `size`.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
};

/// A row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
public:
    float spacing = 0;
    /// The group sizes its children along its axis (equal shares of the room) ...
    bool childControlWidth = false;
    /// ... and across it (the full room), per axis.
    bool childControlHeight = false;
    /// Lay the children out last first.
    bool reverseArrangement = false;

protected:
    void Arrange(int axis);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    void SetLayout() override { Arrange(0); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    void SetLayout() override { Arrange(1); }
};

class GridLayoutGroup : public LayoutGroup
{
public:
    enum class Corner
    {
        UpperLeft,
        UpperRight,
        LowerLeft,
        LowerRight,
    };
    enum class Axis
    {
        Horizontal, ///< fill rows first
        Vertical,   ///< fill columns first
    };
    enum class Constraint
    {
        Flexible,         ///< as many columns (or rows) as fit
        FixedColumnCount, ///< `constraintCount` columns
        FixedRowCount,    ///< `constraintCount` rows
    };

    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    /// Columns and rows the current children take.
    void CellCounts(int childCount, int& columns, int& rows, int& perMainAxis) const;
};

} // namespace ke
