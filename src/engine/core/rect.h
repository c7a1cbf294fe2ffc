// Rect (axis-aligned, (x, y) the minimum corner) and BoundsBuilder, shared by rendering and the UI.
#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace ke
{

// [SECTION] Rect: axis-aligned, (x, y) is the minimum corner (bottom-left with y up)
struct Rect
{
    float x = 0, y = 0, w = 0, h = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
    static constexpr Rect MinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + w; }
    constexpr float yMax() const { return y + h; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + w, y + h}; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr Vec2 size() const { return {w, h}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h; }
    constexpr bool Overlaps(const Rect& o) const
    {
        return o.x <= x + w && x <= o.x + o.w && o.y <= y + h && y <= o.y + o.h;
    }
    /// The common part; zero size when they do not overlap.
    Rect Intersect(const Rect& o) const
    {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// Grows a min/max box point by point; empty until the first point.
struct BoundsBuilder
{
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    void Add(Vec2 p)
    {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    void Add(const Rect& r)
    {
        if (r.w < 0) return;
        Add(r.min());
        Add(r.max());
    }
    bool empty() const { return mn.x > mx.x; }
    Rect rect() const { return empty() ? Rect{} : Rect::MinMax(mn, mx); }
};

} // namespace ke
