// Small 2D types of the render module: rectangles, 2D affine transforms and packed colours.
//
// Screen coordinates everywhere in the engine are logical pixels of the portrait screen: 1080 x 1920,
// origin at the bottom-left corner, y up, in every backend (the window letterboxes it).
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/math.h"

namespace ke
{

/// Width and height of the logical screen in pixels.
constexpr float kLogicalWidth = 1080.0f;
constexpr float kLogicalHeight = 1920.0f;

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

// [SECTION] Affine2: x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine2
{
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Affine2() = default;
    constexpr Affine2(float a_, float b_, float c_, float d_, float tx_, float ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_)
    {
    }
    static constexpr Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    /// Counter-clockwise rotation by `degrees`.
    static Affine2 Rotate(float degrees)
    {
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    /// The xy part of a 3D affine matrix (what an orthographic camera looking along z sees).
    static Affine2 FromMat4XY(const Mat4& m) { return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]}; }

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }
    /// Average linear scale (square root of |determinant|).
    float UniformScale() const { return std::sqrt(std::fabs(Determinant())); }
    /// Identity when singular.
    Affine2 Inverse() const
    {
        float det = Determinant();
        if (std::fabs(det) < 1e-20f) return {};
        float id = 1.0f / det;
        float ia = d * id, ib = -b * id, ic = -c * id, idd = a * id;
        return {ia, ib, ic, idd, -(ia * tx + ic * ty), -(ib * tx + idd * ty)};
    }
    /// Bounds of a rectangle after this transform.
    Rect ApplyRect(const Rect& r) const
    {
        BoundsBuilder bb;
        bb.Add(Apply({r.x, r.y}));
        bb.Add(Apply({r.xMax(), r.y}));
        bb.Add(Apply({r.x, r.yMax()}));
        bb.Add(Apply({r.xMax(), r.yMax()}));
        return bb.rect();
    }
};

/// `l` after `r`: (l * r).Apply(p) == l.Apply(r.Apply(p)).
constexpr Affine2 operator*(const Affine2& l, const Affine2& r)
{
    return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,          l.a * r.c + l.c * r.d,
            l.b * r.c + l.d * r.d, l.a * r.tx + l.c * r.ty + l.tx, l.b * r.tx + l.d * r.ty + l.ty};
}

// [SECTION] Rgba8: a colour as four bytes, laid out like SDL_Color
struct Rgba8
{
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Rgba8&) const = default;
};

inline uint8_t ToByte(float v)
{
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
inline Rgba8 ToRgba8(const Color& c)
{
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}
inline Color ToColor(Rgba8 c)
{
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}
/// Byte-wise product (the tint of a vertex colour).
inline Rgba8 Multiply(Rgba8 x, Rgba8 y)
{
    return {uint8_t((x.r * y.r + 127) / 255), uint8_t((x.g * y.g + 127) / 255),
            uint8_t((x.b * y.b + 127) / 255), uint8_t((x.a * y.a + 127) / 255)};
}

} // namespace ke
