/*
 * Places the children of a group by writing their inset and size from the parent's left and top
 * edges. LayoutChildren picks who takes part, StartOffset turns padding and alignment into the
 * first position, and SetChildAlongAxis writes the result one axis at a time. Axis 0 is horizontal
 * and axis 1 runs downwards from the top. Rows and columns share one routine with the axes
 * swapped, while the grid first settles its cell counts and then maps each index to a cell.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/game_object.h"

namespace ke
{

// [SECTION] LayoutGroup

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const
{
    std::vector<RectTransform*> out;
    // Children that are switched off, or that have no rect transform, take no slot and leave no
    // gap.
    for (Transform* c : transform()->children())
        if (auto* r = AsRect(c); r && c->gameObject()->activeSelf()) out.push_back(r);
    return out;
}

float LayoutGroup::StartOffset(int axis, float required) const
{
    RectTransform* rt = rect();
    float available = rt ? (axis == 0 ? rt->rect().w : rt->rect().h) : 0;
    float withPadding = required + (axis == 0 ? padding.horizontal() : padding.vertical());
    float along = axis == 0 ? AnchorX(childAlignment) : AnchorDown(childAlignment);
    // The leftover space is shared out by the alignment fraction. With 200 available, paddings of
    // 10 and 10, and 100 required, 80 is left, so a fraction of 0.5 starts at 10 + 40 = 50.
    return (axis == 0 ? padding.left : padding.top) + (available - withPadding) * along;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size)
{
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                         pos, size);
}

// [SECTION] Row and column

void HorizontalOrVerticalLayoutGroup::Arrange(int axis)
{
    RectTransform* rt = rect();
    if (!rt) return;
    std::vector<RectTransform*> kids = LayoutChildren();
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    const int cross = 1 - axis;
    const Rect r = rt->rect();
    const float room[2] = {r.w - padding.horizontal(), r.h - padding.vertical()};
    const bool control[2] = {childControlWidth, childControlHeight};
    const size_t n = kids.size();

    auto sizeOf = [](RectTransform* k, int ax) { return ax == 0 ? k->rect().w : k->rect().h; };
    // Controlled children split the room evenly after the gaps: 320 of room, 4 children and a
    // spacing of 10 give (320 - 30) / 4 = 72.5 each. The test on `n` avoids dividing by zero and
    // wrapping the unsigned `n - 1`.
    float share = n ? (room[axis] - spacing * float(n - 1)) / float(n) : 0;
    float total = 0;
    for (RectTransform* k : kids) total += control[axis] ? share : sizeOf(k, axis);
    total += n ? spacing * float(n - 1) : 0;

    float pos = StartOffset(axis, total);
    for (RectTransform* k : kids)
    {
        float along = control[axis] ? share : sizeOf(k, axis);
        float across = control[cross] ? room[cross] : sizeOf(k, cross);
        SetChildAlongAxis(k, axis, pos, along);
        // Across the main axis each child is aligned on its own, so children of different sizes
        // can start at different offsets.
        SetChildAlongAxis(k, cross, StartOffset(cross, across), across);
        pos += along + spacing;
    }
}

// [SECTION] Grid

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows, int& perMainAxis) const
{
    RectTransform* rt = rect();
    Rect r = rt ? rt->rect() : Rect{};
    int cx = 1, cy = 1;
    if (constraint == Constraint::FixedColumnCount)
    {
        cx = std::max(1, constraintCount);
        // Division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        cy = n > 0 ? (n + cx - 1) / cx : 1;
    }
    else if (constraint == Constraint::FixedRowCount)
    {
        cy = std::max(1, constraintCount);
        cx = n > 0 ? (n + cy - 1) / cy : 1;
    }
    else
    {
        auto fit = [](float room, float cell, float gap) {
            // One gap is added to the room because the last cell has none after it: 320 of room
            // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding
            // errors from losing a cell that fits exactly.
            return cell + gap <= 0 ? INT_MAX
                                   : std::max(1, int(std::floor((room + gap + 0.001f) / (cell + gap))));
        };
        cx = fit(r.w - padding.horizontal(), cellSize.x, spacing.x);
        cy = fit(r.h - padding.vertical(), cellSize.y, spacing.y);
    }
    // Keeps the upper bounds of the clamps below at 1 or more.
    n = std::max(n, 1);
    if (startAxis == Axis::Horizontal)
    {
        perMainAxis = cx;
        // `columns` counts only those in use, so that alignment works on the real block, while
        // `perMainAxis` keeps the full wrap length. Two children where five fit give 2 columns and
        // a wrap of 5.
        columns = std::clamp(cx, 1, n);
        rows = std::clamp(cy, 1, (n + perMainAxis - 1) / perMainAxis);
    }
    else
    {
        perMainAxis = cy;
        rows = std::clamp(cy, 1, n);
        columns = std::clamp(cx, 1, (n + perMainAxis - 1) / perMainAxis);
    }
}

void GridLayoutGroup::SetLayout()
{
    std::vector<RectTransform*> kids = LayoutChildren();
    if (kids.empty()) return;
    int columns = 1, rows = 1, perMain = 1;
    CellCounts(int(kids.size()), columns, rows, perMain);
    float needX = float(columns) * cellSize.x + float(columns - 1) * spacing.x;
    float needY = float(rows) * cellSize.y + float(rows - 1) * spacing.y;
    float startX = StartOffset(0, needX);
    float startY = StartOffset(1, needY);
    const bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (size_t i = 0; i < kids.size(); ++i)
    {
        int x, y;
        if (startAxis == Axis::Horizontal)
        {
            // With 3 per row, child 4 lands at column 1 of row 1, counting from 0.
            x = int(i) % perMain;
            y = int(i) / perMain;
        }
        else
        {
            x = int(i) / perMain;
            y = int(i) % perMain;
        }
        // Starting from the right or the bottom mirrors the index inside the used block: of 3
        // columns, 0 becomes 2. The offsets still run from the top left.
        if (right) x = columns - 1 - x;
        if (lower) y = rows - 1 - y;
        SetChildAlongAxis(kids[i], 0, startX + (cellSize.x + spacing.x) * float(x), cellSize.x);
        SetChildAlongAxis(kids[i], 1, startY + (cellSize.y + spacing.y) * float(y), cellSize.y);
    }
}

} // namespace ke
