// Geometry2D: the 2D affine maps and polygon helpers that colliders and terrain share.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace ke
{

/// A 2D affine map: p' = (a·x + c·y + tx, b·x + d·y + ty). Columns (a, b) and (c, d).
struct Affine2
{
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float Determinant() const { return a * d - b * c; }
    /// Length of the image of the x axis and of the y axis.
    float ScaleX() const { return Vec2{a, b}.Length(); }
    float ScaleY() const { return Vec2{c, d}.Length(); }
    /// Entries equal within a relative tolerance.
    bool NearlyEquals(const Affine2& o, float tolerance = 1e-4f) const;

    /// The xy part of a 3D matrix.
    static Affine2 FromMat4(const Mat4& m) { return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]}; }
    /// A rotation by `radians` then a translation.
    static Affine2 Pose(Vec2 position, float radians);
    /// The inverse of Pose(position, radians).
    static Affine2 InversePose(Vec2 position, float radians);
};

Affine2 operator*(const Affine2& outer, const Affine2& inner);

/// Twice the signed area of a closed polygon (positive for counter-clockwise order).
float SignedArea2(const std::vector<Vec2>& poly);

/// Drops consecutive points closer than `minDistance` (and the last one when it meets the first and
/// `closed`).
std::vector<Vec2> WeldPath(const std::vector<Vec2>& points, float minDistance, bool closed);

/// The convex hull of `points` (counter-clockwise, no collinear points), after merging points closer
/// than `weld`. Fewer than 3 points when the set is degenerate.
std::vector<Vec2> ConvexHull(const std::vector<Vec2>& points, float weld);

/// True when no two edges of the closed polygon cross or touch, other than neighbours at their corner.
bool IsSimple(const std::vector<Vec2>& poly);

/// True when `poly` (counter-clockwise) is convex.
bool IsConvex(const std::vector<Vec2>& poly);

/// Triangles covering a simple polygon (either winding), three points per triangle, by ear clipping.
/// Returns false (with the triangles found so far) when the polygon is not simple.
bool Triangulate(const std::vector<Vec2>& poly, std::vector<Vec2>& triangles);

/// Splits a simple polygon into convex counter-clockwise pieces of at most `maxVertices` vertices.
/// Returns false when the polygon is not simple (the pieces found so far are kept).
bool DecomposeConvex(const std::vector<Vec2>& poly, int maxVertices, std::vector<std::vector<Vec2>>& pieces);

} // namespace ke
