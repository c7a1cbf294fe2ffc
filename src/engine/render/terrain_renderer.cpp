/*
 * Turns a Terrain's outline into a sprite in local units and draws it like any other. Both
 * WorldBounds() and Draw() fetch it through sprite(), which rebuilds the cached drawing when the
 * terrain's version, colours or outline width differ from those of the last build. The mutable
 * members hold that key and its result, so const calls may refresh them.
 */
#include "engine/render/terrain_renderer.h"

#include "engine/core/game_object.h"
#include "engine/physics/terrain.h"
#include "engine/render/camera.h"

namespace ke
{

const Sprite* TerrainRenderer::sprite() const
{
    const Terrain* t = GetComponent<Terrain>();
    if (!t) return nullptr;
    if (built_ && version_ == t->version() && fill_ == t->fillColor && outline_ == t->outlineColor &&
        width_ == t->outlineWidth)
        return cache_.get();
    // The key is stored and the cache emptied before building. A terrain with too few points, or a
    // failed build, is therefore remembered as having no drawing, and is neither retried nor
    // logged again until the key changes.
    built_ = true;
    version_ = t->version();
    fill_ = t->fillColor;
    outline_ = t->outlineColor;
    width_ = t->outlineWidth;
    cache_ = {};
    std::vector<Vec2> outlinePts = t->FillOutline();
    if (outlinePts.size() < 3) return nullptr;

    // Local units as sprite pixels (1 per unit), shifted into a box whose pivot is the local origin.
    BoundsBuilder bb;
    for (Vec2 p : outlinePts) bb.Add(p);
    Rect box = bb.rect();
    float pad = t->outlineWidth;
    // Room for the stroke, one full outline width on each side. A terrain from x = -2 to 2 with
    // width 0.5 gives a box from -2.5 to 2.5: shift 2.5, size 5, pivot 0.5, which is local x = 0
    // again.
    box = {box.x - pad, box.y - pad, box.w + 2 * pad, box.h + 2 * pad};
    Vec2 shift{-box.x, -box.y};
    SpriteDef def;
    def.name = transform()->Path() + "#terrain";
    def.pixelsPerUnit = 1;
    // The minimum keeps the pivot division below from dividing by zero when the box is flat.
    def.size = {std::max(box.w, 1e-3f), std::max(box.h, 1e-3f)};
    def.pivot = {shift.x / def.size.x, shift.y / def.size.y};
    ShapeDef fill;
    fill.type = ShapeType::Polygon;
    fill.name = "fill";
    for (Vec2 p : outlinePts) fill.points.push_back(p + shift);
    fill.fill = t->fillColor;
    ShapeDef line;
    line.type = ShapeType::Line;
    line.name = "outline";
    line.stroke = t->outlineColor;
    line.strokeWidth = t->outlineWidth;
    line.roundCaps = true;
    line.closed = t->closed();
    // The stroke follows the terrain's own points, not the fill outline, but needs the same shift
    // to line up with it.
    for (Vec2 p : t->points()) line.points.push_back(p + shift);
    def.shapes.push_back(std::move(fill));
    if (t->outlineWidth > 0 && t->outlineColor.a > 0 && t->points().size() >= 2)
        def.shapes.push_back(std::move(line));
    std::string error;
    auto s = Sprite::Build(def, error, def.name);
    if (!s)
    {
        LogWarning(Str("terrain: ", error));
        return nullptr;
    }
    cache_ = MakeSpriteHandle(std::move(s), def.name);
    return cache_.get();
}

bool TerrainRenderer::WorldBounds(Rect& out) const
{
    const Sprite* s = sprite();
    if (!s) return false;
    out = Affine2::FromMat4(transform()->localToWorld()).ApplyRect(s->bounds());
    return true;
}

void TerrainRenderer::Draw(RenderContext& ctx)
{
    const Sprite* s = sprite();
    if (!s) return;
    const Material* mat = activeMaterial();
    Color tint = mat ? mat->color() : Color::White();
    size_t firstVertex = ctx.list.vertices().size();
    size_t firstIndex = ctx.list.indices().size();
    ctx.list.AddSprite(*s, ctx.worldToScreen * Affine2::FromMat4(transform()->localToWorld()), tint);
    if (ctx.list.recording())
    {
        DrawRecord r;
        r.kind = kind();
        r.path = transform()->Path();
        r.sprite = s->name();
        r.camera = ctx.camera.gameObject()->name();
        r.sortingLayer = sortingLayerName;
        r.sortingOrder = sortingOrder;
        r.z = transform()->position().z;
        r.bounds = ctx.list.BoundsSince(firstVertex);
        // fill_ is current here because sprite() above has refreshed it.
        r.color = fill_ * tint;
        r.triangles = int((ctx.list.indices().size() - firstIndex) / 3);
        ctx.list.Record(std::move(r));
    }
}

} // namespace ke
