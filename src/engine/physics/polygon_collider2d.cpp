/*
 * Keeps a polygon's corners alongside a convex split of them. A change of corners redoes the split
 * at once and marks the shape dirty; building shapes then only maps the stored pieces into the
 * body's space.
 */
#include "engine/physics/polygon_collider2d.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace ke
{

PolygonCollider2D::PolygonCollider2D()
{
    points_ = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    Decompose();
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points)
{
    // Setting equal corners again costs no split and repeats no warning.
    if (points == points_) return;
    points_ = std::move(points);
    Decompose();
    MarkShapeDirty();
}

void PolygonCollider2D::Decompose()
{
    pieces_.clear();
    std::vector<Vec2> pts = WeldPath(points_, 1e-4f, true);
    // With fewer than three corners left after welding, pieces_ stays empty and the collider adds
    // no shapes.
    if (pts.size() < 3) return;
    // At most 8 corners per piece: what Box2D takes.
    if (!DecomposeConvex(pts, 8, pieces_))
        LogWarning(Str("PolygonCollider2D",
                       gameObject() ? Str(" on '", transform()->Path(), "'") : std::string(),
                       ": the polygon is not simple (its edges cross); only part of it collides"));
}

void PolygonCollider2D::BuildShapes(const Affine2& m, ShapeSink& out) const
{
    for (const auto& piece : pieces_)
    {
        std::vector<Vec2> mapped;
        mapped.reserve(piece.size());
        for (Vec2 p : piece)
            mapped.push_back(m.Apply(p + offset())); // a mirrored map flips the winding: the hull fixes it
        out.AddPolygon(mapped);
    }
}

} // namespace ke
