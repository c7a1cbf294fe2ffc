// TrailRenderer: a ribbon behind a moving object. Points are sampled each frame (after LateUpdate)
// while emitting, live `time` seconds of scaled time, and are drawn from the head (newest, startWidth,
// gradient t = 0) to the tail (oldest, endWidth, t = 1).
#pragma once

#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace ke
{

class TrailRenderer : public Renderer
{
public:
    float time = 0.3f;               ///< seconds a point lives
    float startWidth = 0.25f;        ///< world units at the head
    float endWidth = 0;              ///< world units at the tail
    float minVertexDistance = 0.05f; ///< world units between samples
    Gradient colorGradient{Color::White(), Color(1, 1, 1, 0)};
    bool emitting = true;

    /// Removes every point.
    void Clear() { points_.clear(); }
    int positionCount() const { return int(points_.size()); }
    Vec3 GetPosition(int i) const { return points_[size_t(i)].pos; }

    /// Ages points and adds the object's position (RenderSystem calls it once per frame).
    void Sample(double now);

    bool WorldBounds(Rect& out) const override;
    void Draw(RenderContext& ctx) override;
    const char* kind() const override { return "trail"; }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Point
    {
        Vec3 pos;
        double born;
    };
    std::vector<Point> points_; // oldest first
    double now_ = 0;
};

} // namespace ke
