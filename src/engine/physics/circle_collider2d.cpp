/*
 * Ignores a non-finite or unchanged radius, takes a negative one as its absolute value, and emits
 * one circle in the body's frame.
 */
#include "engine/physics/circle_collider2d.h"

#include <algorithm>
#include <cmath>

namespace ke
{

void CircleCollider2D::SetRadius(float radius)
{
    radius = std::fabs(radius);
    if (radius == radius_ || !std::isfinite(radius)) return;
    radius_ = radius;
    MarkShapeDirty();
}

void CircleCollider2D::BuildShapes(const Affine2& m, ShapeSink& out) const
{
    out.AddCircle(m.Apply(offset()), radius_ * std::max(m.ScaleX(), m.ScaleY()));
}

} // namespace ke
