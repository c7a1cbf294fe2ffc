// BoxCollider2D: a rectangle of `size` centred on the offset.
#pragma once

#include "engine/physics/collider2d.h"

namespace ke
{

class BoxCollider2D : public Collider2D
{
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    void BuildShapes(const Affine2& toBody, ShapeSink& out) const override;

private:
    Vec2 size_{1, 1};
};

} // namespace ke
