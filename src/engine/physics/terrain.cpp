#include "engine/physics/terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/geometry2d.h"

namespace ke
{

void Terrain::Awake()
{
    awake_ = true;
    Rebake();
}

void Terrain::SetPoints(std::vector<Vec2> points)
{
    points_ = std::move(points);
    if (awake_) Rebake();
}

void Terrain::SetClosed(bool closed)
{
    closed_ = closed;
    if (awake_) Rebake();
}

void Terrain::SetFillDepth(float depth)
{
    if (!std::isfinite(depth)) return;
    fillDepth_ = std::max(0.0f, depth);
    if (awake_) Rebake();
}

EdgeCollider2D* Terrain::collider() const
{
    return edge_.Get();
}

// The line closed into an area, in the line's own order (either winding).
static std::vector<Vec2> Fill(std::vector<Vec2> fill, bool closed, float depth)
{
    if (fill.size() < 2 || closed) return fill;
    float bottom = fill[0].y;
    for (Vec2 p : fill) bottom = std::min(bottom, p.y);
    bottom -= depth;
    Vec2 first = fill.front(), last = fill.back();
    fill.push_back({last.x, bottom});
    fill.push_back({first.x, bottom});
    return fill;
}

std::vector<Vec2> Terrain::FillOutline() const
{
    std::vector<Vec2> fill = Fill(WeldPath(points_, 1e-5f, closed_), closed_, fillDepth_);
    if (fill.size() < 3) return {};
    if (SignedArea2(fill) < 0) std::reverse(fill.begin(), fill.end());
    return fill;
}

std::vector<Vec2> Terrain::FillTriangles() const
{
    std::vector<Vec2> tris;
    std::vector<Vec2> outline = FillOutline();
    if (outline.size() >= 3) Triangulate(outline, tris);
    return tris;
}

void Terrain::Rebake()
{
    EdgeCollider2D* edge = edge_.Get();
    if (!edge) edge = GetComponent<EdgeCollider2D>();
    if (!edge) edge = gameObject()->AddComponent<EdgeCollider2D>();
    edge_ = Ref<EdgeCollider2D>(edge);
    ++version_;

    // Walk the line the way the counter-clockwise fill walks it: the chain is solid on its right,
    // which is then the outside of the fill.
    std::vector<Vec2> path = WeldPath(points_, 1e-5f, closed_);
    if (SignedArea2(Fill(path, closed_, std::max(fillDepth_, 1.0f))) < 0)
        std::reverse(path.begin(), path.end());
    edge->SetPath(std::move(path), closed_, true);
}

} // namespace ke
