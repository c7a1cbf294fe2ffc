// CircleCollider2D: a circle of `radius` at the offset. Under non-uniform scale the larger axis
// scale sizes it.
#pragma once

#include "engine/physics/collider2d.h"

namespace ke
{

class CircleCollider2D : public Collider2D
{
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShapes(const Affine2& toBody, ShapeSink& out) const override;

private:
    float radius_ = 0.5f;
};

} // namespace ke
