// CellRange: the cells of the changed-cells grid (see changed_cells.h) that a box covers. Internal to
// the physics module.
#pragma once

#include <cmath>
#include <cstdint>

namespace ke
{

struct CellRange
{
    static constexpr float kCellSize = 0.5f;
    static constexpr float kMargin = 0.01f; // boxes grow by this: shapes a hair apart count as touching

    int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool valid = false;

    CellRange() = default;
    /// The cells under the box from (lx, ly) to (ux, uy); not valid when it is far off or not a number.
    CellRange(float lowerX, float lowerY, float upperX, float upperY)
    {
        const float lx = (lowerX - kMargin) / kCellSize, ly = (lowerY - kMargin) / kCellSize;
        const float ux = (upperX + kMargin) / kCellSize, uy = (upperY + kMargin) / kCellSize;
        constexpr float kFar = 1e8f; // beyond this (or not a number) there is no cell range
        if (!(lx >= -kFar && ly >= -kFar && ux <= kFar && uy <= kFar && lx <= ux && ly <= uy)) return;
        x0 = int32_t(std::floor(lx));
        y0 = int32_t(std::floor(ly));
        x1 = int32_t(std::floor(ux));
        y1 = int32_t(std::floor(uy));
        valid = true;
    }
    int64_t count() const { return int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1); }
};

} // namespace ke
