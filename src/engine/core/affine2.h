// Affine2: a 2D affine map p' = (a·x + c·y + tx, b·x + d·y + ty), columns (a, b) and (c, d). Shared by
// physics (collider shapes) and rendering (sprites and screens).
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace ke
{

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
    /// A rotation by `radians` then a translation.
    static Affine2 Pose(Vec2 p, float radians)
    {
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, p.x, p.y};
    }
    /// The inverse of Pose(position, radians).
    static Affine2 InversePose(Vec2 p, float radians)
    {
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, -sn, sn, cs, -(cs * p.x + sn * p.y), sn * p.x - cs * p.y};
    }
    /// The xy part of a 3D affine matrix (what an orthographic view along z sees).
    static Affine2 FromMat4(const Mat4& m) { return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]}; }
    static Affine2 FromMat4XY(const Mat4& m) { return FromMat4(m); }

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }
    /// Average linear scale (square root of |determinant|).
    float UniformScale() const { return std::sqrt(std::fabs(Determinant())); }
    /// Length of the image of the x axis and of the y axis.
    float ScaleX() const { return Vec2{a, b}.Length(); }
    float ScaleY() const { return Vec2{c, d}.Length(); }
    /// Identity when singular.
    Affine2 Inverse() const
    {
        float det = Determinant();
        if (std::fabs(det) < 1e-20f) return {};
        float id = 1.0f / det;
        float ia = d * id, ib = -b * id, ic = -c * id, idd = a * id;
        return {ia, ib, ic, idd, -(ia * tx + ic * ty), -(ib * tx + idd * ty)};
    }
    /// Bounds of a rectangle after this map.
    Rect ApplyRect(const Rect& r) const
    {
        BoundsBuilder bb;
        bb.Add(Apply({r.x, r.y}));
        bb.Add(Apply({r.xMax(), r.y}));
        bb.Add(Apply({r.x, r.yMax()}));
        bb.Add(Apply({r.xMax(), r.yMax()}));
        return bb.rect();
    }
    /// Entries equal within a relative tolerance.
    bool NearlyEquals(const Affine2& o, float tol = 1e-4f) const
    {
        auto near = [tol](float x, float y)
        { return std::fabs(x - y) <= tol * std::max(1.0f, std::fabs(x)); };
        return near(a, o.a) && near(b, o.b) && near(c, o.c) && near(d, o.d) && near(tx, o.tx) &&
               near(ty, o.ty);
    }
};

/// `outer` after `inner`: (outer * inner).Apply(p) == outer.Apply(inner.Apply(p)).
constexpr Affine2 operator*(const Affine2& o, const Affine2& i)
{
    return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,          o.a * i.c + o.c * i.d,
            o.b * i.c + o.d * i.d, o.a * i.tx + o.c * i.ty + o.tx, o.b * i.tx + o.d * i.ty + o.ty};
}

} // namespace ke
