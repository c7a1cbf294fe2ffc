/*
 * Hands the sink one circle whose radius is stored without sign and grows with the larger axis
 * scale: 0.5 under scales 2 and 3 becomes 1.5.
 */
#include "engine/physics/circle_collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_internal.h"

namespace ke
{

void CircleCollider2D::SetRadius(float radius)
{
    if (!CheckPhysicsValue(*this, "radius", radius, reportedValue_)) return;
    radius = std::fabs(radius);
    if (radius == radius_) return;
    radius_ = radius;
    MarkShapeDirty();
}

void CircleCollider2D::BuildShapes(const Affine2& m, ShapeSink& out) const
{
    out.AddCircle(m.Apply(offset()), radius_ * std::max(m.ScaleX(), m.ScaleY()));
}

} // namespace ke
