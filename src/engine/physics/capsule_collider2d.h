// CapsuleCollider2D: a stadium of `size` (width, height) at the offset, built from a box and two
// circles. A capsule no longer than it is wide is a circle. Its shapes are changed in place when the
// size changes, so touching contacts carry on; setting the same size again does nothing.
#pragma once

#include <cstdint>

#include "engine/physics/collider2d.h"

namespace ke
{

enum class CapsuleDirection2D : uint8_t
{
    Vertical,
    Horizontal,
};

class CapsuleCollider2D : public Collider2D
{
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D d);

protected:
    void BuildShapes(const Affine2& toBody, ShapeSink& out) const override;

private:
    Vec2 size_{0.5f, 1.0f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

} // namespace ke
