/*
 * Keeps a time-stamped path of the object's positions and draws it as a ribbon of quads. Sample()
 * expires old points, adds new ones and stores the time from which Draw() works out each point's
 * age. That age, 0 at the head and 1 at the end of life, selects both width and colour.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/game.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/shader_effects.h"

namespace ke
{

void TrailRenderer::OnEnable()
{
    if (RenderSystem* rs = RenderSystem::Current()) rs->Register(this);
}

void TrailRenderer::OnDisable()
{
    if (Game* g = Game::Current())
        if (auto* rs = g->FindService<RenderSystem>()) rs->Unregister(this);
}

void TrailRenderer::Sample(double now)
{
    now_ = now;
    // Points are stored oldest first, so the expired ones are all at the front. With time 0.5, a
    // point born at 1.0 goes at 1.5.
    size_t dead = 0;
    while (dead < points_.size() && now - points_[dead].born >= double(time)) ++dead;
    if (dead) points_.erase(points_.begin(), points_.begin() + long(dead));
    // Checked after expiry, so a trail that stops emitting still fades out.
    if (!emitting) return;
    Vec3 p = transform()->position();
    // Distance is measured in XY only; movement along z alone adds no point to a trail that has
    // one.
    if (points_.empty() || Distance(points_.back().pos.xy(), p.xy()) >= minVertexDistance)
        points_.push_back({p, now});
}

bool TrailRenderer::WorldBounds(Rect& out) const
{
    if (points_.empty()) return false;
    BoundsBuilder bb;
    for (auto& p : points_) bb.Add(p.pos.xy());
    bb.Add(transform()->position().xy());
    // The ribbon extends half its width to either side of the path, so the wider end decides the
    // margin.
    float w = std::max(startWidth, endWidth) * 0.5f;
    Rect r = bb.rect();
    out = {r.x - w, r.y - w, r.w + 2 * w, r.h + 2 * w};
    return true;
}

void TrailRenderer::Draw(RenderContext& ctx)
{
    // The check on time also protects the division by it below.
    if (points_.empty() || time <= 0) return;
    // Oldest to newest, then the live head at the object's position while emitting.
    std::vector<Vec2> pts;
    std::vector<float> age;
    for (auto& p : points_)
    {
        pts.push_back(ctx.worldToScreen.Apply(p.pos.xy()));
        age.push_back(float(std::clamp((now_ - p.born) / double(time), 0.0, 1.0)));
    }
    if (emitting)
    {
        Vec2 head = ctx.worldToScreen.Apply(transform()->position().xy());
        // A head that practically coincides with the newest point is skipped, as it would give a
        // segment without a usable direction.
        if ((head - pts.back()).SqrLength() > 1e-4f)
        {
            pts.push_back(head);
            age.push_back(0);
        }
    }
    if (pts.size() < 2) return;
    const Material* mat = activeMaterial();
    Color tint = mat ? mat->color() : Color::White();
    float scale = ctx.worldToScreen.UniformScale();
    size_t n = pts.size();
    DrawVertex* v;
    uint32_t* idx;
    size_t firstVertex = ctx.list.vertices().size();
    // Two vertices per point and six indices per gap: 3 points take 6 vertices and 12 indices.
    uint32_t base =
        ctx.list.Reserve(n * 2, (n - 1) * 6, v, idx, nullptr, mat ? ShaderBlend(*mat) : BlendMode::Normal);
    for (size_t i = 0; i < n; ++i)
    {
        // End points take the direction of their only segment; inner points use the line between
        // both neighbours, which smooths the corners.
        Vec2 d = i == 0 ? pts[1] - pts[0] : i + 1 == n ? pts[i] - pts[i - 1] : pts[i + 1] - pts[i - 1];
        Vec2 nrm = Vec2{-d.y, d.x}.Normalized();
        float w = Lerp(startWidth, endWidth, age[i]) * scale * 0.5f;
        Rgba8 c = ToRgba8(colorGradient.Evaluate(age[i]) * tint);
        v[2 * i] = {pts[i] + nrm * w, c, {}};
        v[2 * i + 1] = {pts[i] - nrm * w, c, {}};
    }
    for (uint32_t i = 0; i + 1 < n; ++i)
    {
        uint32_t a = base + 2 * i;
        // Two triangles per gap. For the first, relative to base, they are 0, 1, 3 and 0, 3, 2,
        // where even vertices lie on one side and odd ones on the other.
        uint32_t q[6] = {a, a + 1, a + 3, a, a + 3, a + 2};
        for (int k = 0; k < 6; ++k) *idx++ = q[k];
    }
    if (ctx.list.recording())
    {
        DrawRecord r;
        r.kind = kind();
        r.path = transform()->Path();
        r.camera = ctx.camera.gameObject()->name();
        r.sortingLayer = sortingLayerName;
        r.sortingOrder = sortingOrder;
        r.z = transform()->position().z;
        r.bounds = ctx.list.BoundsSince(firstVertex);
        r.color = colorGradient.Evaluate(0) * tint;
        r.triangles = int((n - 1) * 2);
        ctx.list.Record(std::move(r));
    }
}

} // namespace ke
