// Geometry2D: the polygon helpers that colliders and terrain share (Affine2 lives in core).
#pragma once

#include <vector>

#include "engine/core/affine2.h"
#include "engine/core/math.h"

namespace ke
{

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
