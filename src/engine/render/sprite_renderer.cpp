/*
 * Resolves which sprite a renderer shows, places it in the world and adds it to the frame's draw
 * list. Bounds and drawing both go through drawnSprite() and localToWorld2D(), so a material's
 * texture or a flip affects the two alike. While the list is recording, Draw() also describes what
 * it just added.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/shader_effects.h"

namespace ke
{

const Sprite* SpriteRenderer::drawnSprite() const
{
    if (const Material* m = activeMaterial())
        if (SpriteHandle tex = m->mainTexture()) return tex.get();
    return sprite.get();
}

Affine2 SpriteRenderer::localToWorld2D() const
{
    Affine2 m = Affine2::FromMat4XY(transform()->localToWorld());
    // The scale is on the right, so it acts first: the sprite mirrors about its own local origin,
    // before the object's rotation and position apply.
    if (flipX || flipY) m = m * Affine2::Scale({flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
    return m;
}

bool SpriteRenderer::WorldBounds(Rect& out) const
{
    const Sprite* s = drawnSprite();
    if (!s || s->mesh().indices.empty()) return false;
    out = localToWorld2D().ApplyRect(s->bounds());
    return true;
}

void SpriteRenderer::Draw(RenderContext& ctx)
{
    const Sprite* s = drawnSprite();
    if (!s) return;
    const Material* mat = activeMaterial();
    Color tint = mat ? color * mat->color() : color;
    // Taken before drawing, so that the record below covers only this sprite's vertices and
    // triangles.
    size_t firstVertex = ctx.list.vertices().size();
    size_t firstIndex = ctx.list.indices().size();
    Affine2 toWorld = localToWorld2D();
    if (mat && NeedsShaderEffect(*mat))
        DrawWithShaderEffect(ctx.list, *s, toWorld, ctx.worldToScreen, tint, *mat);
    else
        ctx.list.AddSprite(*s, ctx.worldToScreen * toWorld, tint,
                           mat ? ShaderBlend(*mat) : BlendMode::Normal);
    if (ctx.list.recording())
    {
        DrawRecord r;
        r.kind = kind();
        r.path = transform()->Path();
        // The resource path is used only when the renderer's own sprite was drawn; a material
        // texture is recorded by its name.
        r.sprite = drawnSprite() == sprite.get() && !sprite.path().empty() ? sprite.path() : s->name();
        r.camera = ctx.camera.gameObject()->name();
        r.sortingLayer = sortingLayerName;
        r.sortingOrder = sortingOrder;
        r.z = transform()->position().z;
        r.bounds = ctx.list.BoundsSince(firstVertex);
        r.color = tint;
        r.triangles = int((ctx.list.indices().size() - firstIndex) / 3);
        ctx.list.Record(std::move(r));
    }
}

} // namespace ke
