// Shape outlines and triangulation shared by sprites and the draw list (internal to the module).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace ke
{
struct ShapeDef;
struct SpriteMesh;
} // namespace ke

namespace ke::tess
{

using Loop = std::vector<Vec2>;

/// Segments for a circle of `radius` pixels (or `requested` when >= 3).
int CircleSegments(float radius, int requested = 0);
/// Counter-clockwise points of an ellipse, starting at its bottom.
Loop EllipseLoop(Vec2 centre, float rx, float ry, float rotationDeg, int segments);
/// Counter-clockwise points of a box with rounded corners.
Loop BoxLoop(Vec2 centre, Vec2 size, float cornerRadius, float rotationDeg);
/// Zigzag triangulation of a convex loop from its lowest vertex; appends indices into the loop.
void TriangulateConvex(const Loop& p, std::vector<uint32_t>& out);

/// A colour that draws: alpha 0 means "none" in shape definitions.
bool Visible(const Color& c);
/// Appends one checked shape, in sprite pixels, to `mesh`: its solid triangles, then its feather
/// triangles when `antialias`, with their index ranges in `mesh.parts`.
void AddShape(const ShapeDef& s, bool antialias, SpriteMesh& mesh);

} // namespace ke::tess
