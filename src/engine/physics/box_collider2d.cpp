/*
 * Maps the four corners of a rectangle through the given transform and hands them to the sink as
 * one polygon. Sizes are stored without sign, and a real change marks the shape dirty.
 */
#include "engine/physics/box_collider2d.h"

#include <cmath>

#include "engine/physics/physics_internal.h"

namespace ke
{

void BoxCollider2D::SetSize(Vec2 size)
{
    if (!CheckPhysicsValue(*this, "size", size, reportedValue_)) return;
    size = {std::fabs(size.x), std::fabs(size.y)};
    if (size == size_) return;
    size_ = size;
    MarkShapeDirty();
}

void BoxCollider2D::BuildShapes(const Affine2& m, ShapeSink& out) const
{
    Vec2 h = size_ * 0.5f, o = offset();
    out.AddPolygon({m.Apply(o + Vec2{-h.x, -h.y}), m.Apply(o + Vec2{h.x, -h.y}), m.Apply(o + Vec2{h.x, h.y}),
                    m.Apply(o + Vec2{-h.x, h.y})});
}

} // namespace ke
