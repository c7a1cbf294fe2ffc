// Terrain: ground made from a polyline, open or closed. It bakes one edge collider on its object
// (adding an EdgeCollider2D when there is none) and keeps the shape data renderers draw as a filled,
// outlined area: a closed line is filled inside; an open line is filled down to `fillDepth` below its
// lowest point. The solid side is the outside of the fill, so bodies rest on top of open ground.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ke
{

class EdgeCollider2D;

class Terrain : public Component
{
public:
    /// The polyline in local space.
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    bool closed() const { return closed_; }
    void SetClosed(bool closed);
    /// How far below the lowest point an open line's fill reaches.
    float fillDepth() const { return fillDepth_; }
    void SetFillDepth(float depth);

    Color fillColor = Color::Hex(0x6BBF59);
    Color outlineColor = Color::Hex(0x3D7A34);
    float outlineWidth = 0.08f; ///< world units

    /// Bakes the polyline into the edge collider now (setters do it for you once awake).
    void Rebake();
    EdgeCollider2D* collider() const;
    /// The filled area's outline in local space, counter-clockwise.
    std::vector<Vec2> FillOutline() const;
    /// FillOutline as triangles (three points each) in local space.
    std::vector<Vec2> FillTriangles() const;
    /// Moves on at every bake, for renderers that cache the shape.
    uint32_t version() const { return version_; }

    void Awake() override;

private:
    std::vector<Vec2> points_;
    bool closed_ = false;
    float fillDepth_ = 5;
    bool awake_ = false;
    uint32_t version_ = 0;
    Ref<EdgeCollider2D> edge_;
};

} // namespace ke
