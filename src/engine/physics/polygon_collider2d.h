// PolygonCollider2D: a simple polygon (convex or not, either winding) in the object's local space,
// split into convex pieces for the physics.
#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

namespace ke
{

class PolygonCollider2D : public Collider2D
{
public:
    PolygonCollider2D();
    const std::vector<Vec2>& points() const { return points_; }
    /// Logs (once per change) a polygon that is not simple; what could be split is kept.
    void SetPoints(std::vector<Vec2> points);

protected:
    void BuildShapes(const Affine2& toBody, ShapeSink& out) const override;

private:
    std::vector<Vec2> points_;
    std::vector<std::vector<Vec2>> pieces_; // convex pieces in local space
    void Decompose();
};

} // namespace ke
