// EdgeCollider2D: a polyline of edges (a chain), open or closed. It collides on both sides unless
// `oneSided`, in which case only the right of the direction of travel through the points collides
// (the outside of a counter-clockwise loop). Mirrored scale keeps the solid side where it was.
#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

namespace ke
{

class EdgeCollider2D : public Collider2D
{
public:
    EdgeCollider2D();
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    bool closed() const { return closed_; }
    void SetClosed(bool closed);
    bool oneSided() const { return oneSided_; }
    void SetOneSided(bool oneSided);
    /// Sets everything at once (one rebuild).
    void SetPath(std::vector<Vec2> points, bool closed, bool oneSided);

protected:
    void BuildShapes(const Affine2& toBody, ShapeSink& out) const override;

private:
    std::vector<Vec2> points_;
    bool closed_ = false;
    bool oneSided_ = false;
};

} // namespace ke
