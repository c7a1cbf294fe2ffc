/*
 * Builds a capsule from a rectangle and two end circles, with length and width picked from the
 * size by the direction. Setters that change nothing return early, so they cause no rebuild.
 */
#include "engine/physics/capsule_collider2d.h"

#include <cmath>

#include "engine/physics/physics_internal.h"

namespace ke
{

void CapsuleCollider2D::SetSize(Vec2 size)
{
    if (!CheckPhysicsValue(*this, "size", size, reportedValue_)) return;
    size = {std::fabs(size.x), std::fabs(size.y)};
    if (size == size_) return;
    size_ = size;
    MarkShapeDirty();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D d)
{
    if (d == direction_) return;
    direction_ = d;
    MarkShapeDirty();
}

void CapsuleCollider2D::BuildShapes(const Affine2& m, ShapeSink& out) const
{
    const bool vertical = direction_ == CapsuleDirection2D::Vertical;
    const float length = vertical ? size_.y : size_.x; // along the axis
    const float width = vertical ? size_.x : size_.y;
    const float r = width * 0.5f;
    const Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    const Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
    // The cross-axis scale sizes the round ends.
    const float rScaled = r * (vertical ? m.ScaleX() : m.ScaleY());
    const Vec2 o = offset();
    // Here the caps would meet or cross, so one circle stands for the whole shape. Crossing this
    // limit changes the number of shapes, which makes Rebuild replace the fixtures.
    if (length <= width)
    {
        out.AddCircle(m.Apply(o), rScaled);
        return;
    }
    // Size (0.5, 1) upright gives r = 0.25 and half = 0.25, so the caps reach 0.5 from the centre.
    const float half = length * 0.5f - r; // centre to each cap's centre
    out.AddPolygon({m.Apply(o - axis * half - side * r), m.Apply(o - axis * half + side * r),
                    m.Apply(o + axis * half + side * r), m.Apply(o + axis * half - side * r)});
    out.AddCircle(m.Apply(o - axis * half), rScaled);
    out.AddCircle(m.Apply(o + axis * half), rScaled);
}

} // namespace ke
