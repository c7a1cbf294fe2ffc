/*
 * Stores a path and hands it to the shape sink as one or two chains. The narrow setters all go
 * through SetPath, which marks the shape dirty only when something differs; BuildShapes reads the
 * stored path.
 */
#include "engine/physics/edge_collider2d.h"

#include <algorithm>

namespace ke
{

EdgeCollider2D::EdgeCollider2D()
{
    points_ = {{-0.5f, 0}, {0.5f, 0}};
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points)
{
    SetPath(std::move(points), closed_, oneSided_);
}
void EdgeCollider2D::SetClosed(bool closed)
{
    SetPath(points_, closed, oneSided_);
}
void EdgeCollider2D::SetOneSided(bool oneSided)
{
    SetPath(points_, closed_, oneSided);
}

void EdgeCollider2D::SetPath(std::vector<Vec2> points, bool closed, bool oneSided)
{
    if (points == points_ && closed == closed_ && oneSided == oneSided_) return;
    points_ = std::move(points);
    closed_ = closed;
    oneSided_ = oneSided;
    MarkShapeDirty();
}

void EdgeCollider2D::BuildShapes(const Affine2& m, ShapeSink& out) const
{
    std::vector<Vec2> path;
    path.reserve(points_.size());
    for (Vec2 p : points_) path.push_back(m.Apply(p + offset()));
    // A mirror swaps left and right of the path: walk it backwards to keep the solid side.
    if (m.Determinant() < 0) std::reverse(path.begin(), path.end());
    // Box2D chains collide on one side only, so a two-sided path is added a second time in reverse
    // order.
    out.AddChain(path, closed_);
    if (oneSided_) return;
    std::reverse(path.begin(), path.end());
    out.AddChain(path, closed_);
}

} // namespace ke
