// ChangedCells: a coarse, hashed record of where in the plane shapes changed, and of which kinds (a bit
// per layer and body kind), for skipping work that only matters near a change. Internal to the
// physics module.
#pragma once

#include <box2d/b2_collision.h>

#include <cstdint>
#include <vector>

#include "engine/physics/cell_range.h"

namespace ke
{

class ChangedCells
{
public:
    static constexpr float kCellSize = CellRange::kCellSize;
    static constexpr float kMargin = CellRange::kMargin;

    /// The bit of a shape on `layer`: static bodies' shapes have bits of their own.
    static uint64_t Bit(int layer, bool isStatic)
    {
        return uint64_t(1) << ((layer & 31) + (isStatic ? 32 : 0));
    }

    void Clear()
    {
        for (uint32_t i : touched_) cells_[i] = 0;
        touched_.clear();
        everywhere_ = 0;
    }
    /// Records a change of a shape of kind `bit` (see Bit) inside the cells `c` (see Cells).
    void Mark(const CellRange& c, uint64_t bit)
    {
        if (everywhere_ & bit) return;
        if (!c.valid || c.count() > kMaxCells)
        {
            everywhere_ |= bit; // a huge (or broken) box: a change anywhere
            return;
        }
        for (int32_t y = c.y0; y <= c.y1; ++y)
            for (int32_t x = c.x0; x <= c.x1; ++x)
            {
                uint64_t& m = cells_[Hash(x, y)];
                if (!m) touched_.push_back(Hash(x, y));
                m |= bit;
            }
    }
    /// The cells under `box`.
    static CellRange Cells(const b2AABB& b)
    {
        return CellRange(b.lowerBound.x, b.lowerBound.y, b.upperBound.x, b.upperBound.y);
    }
    /// False only when no shape of a kind in `mask` changed anywhere in `box` (a true may come from a
    /// cell shared by hashing).
    bool Touches(const b2AABB& box, uint64_t mask) const { return Touches(Cells(box), mask); }
    /// The same for the cells of a box worked out before.
    bool Touches(const CellRange& c, uint64_t mask) const
    {
        if (everywhere_ & mask) return true;
        if (!c.valid || c.count() > kMaxCells) return !touched_.empty();
        for (int32_t y = c.y0; y <= c.y1; ++y)
            for (int32_t x = c.x0; x <= c.x1; ++x)
                if (cells_[Hash(x, y)] & mask) return true;
        return false;
    }

private:
    static constexpr uint32_t kCells = 4096;
    static constexpr int64_t kMaxCells = 256;
    static uint32_t Hash(int32_t x, int32_t y)
    {
        return ((uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u)) & (kCells - 1);
    }

    uint64_t cells_[kCells] = {}; // per cell, the kinds of the shapes that changed there
    std::vector<uint32_t> touched_;
    uint64_t everywhere_ = 0;
};

} // namespace ke
