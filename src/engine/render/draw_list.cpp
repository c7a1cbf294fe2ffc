// DrawList: commands, shapes, sprites with fills, text runs.
//
// Index of this file:
//   [SECTION] Commands and clipping
//   [SECTION] Shapes
//   [SECTION] Sprites
//   [SECTION] Image fills (clipping triangles to a bar or a wedge)
//   [SECTION] Text
#include "engine/render/draw_list.h"

#include <cmath>

#include "engine/render/sprite.h"
#include "engine/render/tessellate.h"

namespace ke
{

// [SECTION] Commands and clipping

void DrawList::Clear()
{
    // Commands refer to vertices, texts and clip rectangles by index, so these lists must be
    // emptied together. Dropping the kept textures also ends the guarantee that raw texture
    // pointers taken from the old commands are valid.
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    texts_.clear();
    clipRects_.clear();
    clipStack_.clear();
    keepAlive_.clear();
    records_.clear();
}

void DrawList::PushClipRect(const Rect& r, bool replace)
{
    Rect c = r;
    if (!replace && !clipStack_.empty()) c = c.Intersect(clipRects_[size_t(clipStack_.back())]);
    // Rectangles are only appended until the next Clear, never removed on a pop, because commands
    // already issued hold their indices. The stack holds indices into this list, and its top is
    // the clip in force.
    clipRects_.push_back(c);
    clipStack_.push_back(int(clipRects_.size()) - 1);
}

void DrawList::PopClipRect()
{
    // A pop without a matching push does nothing.
    if (!clipStack_.empty()) clipStack_.pop_back();
}

Rect DrawList::currentClip() const
{
    return clipStack_.empty() ? Rect{0, 0, kLogicalWidth, kLogicalHeight}
                              : clipRects_[size_t(clipStack_.back())];
}

// Returns the command that the next indices belong to. Call it before appending any, since a new
// command takes the current end of the index list as its start. The reference holds only until
// another command is added.
DrawCmd& DrawList::CommandFor(const Texture* texture, BlendMode blend)
{
    int clip = clipStack_.empty() ? -1 : clipStack_.back();
    if (!commands_.empty())
    {
        DrawCmd& last = commands_.back();
        // Only the last command may be extended, which keeps both the stacking order and each
        // command's indices in one unbroken run. Text and solid rectangle commands stay closed.
        // Clips are compared by index, so pushing an equal rectangle again still starts a new
        // command.
        if (last.text < 0 && !last.solidRect && last.texture == texture && last.blend == blend &&
            last.clip == clip)
            return last;
    }
    DrawCmd cmd;
    cmd.firstIndex = uint32_t(indices_.size());
    cmd.texture = texture;
    cmd.blend = blend;
    cmd.clip = clip;
    commands_.push_back(cmd);
    return commands_.back();
}

void DrawList::AddTriangles(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
                            const Texture* texture, BlendMode blend)
{
    // Leaving before CommandFor avoids an empty command.
    if (indices.empty()) return;
    DrawCmd& cmd = CommandFor(texture, blend);
    uint32_t base = uint32_t(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Callers number their vertices from 0. With 10 vertices already stored, the indices 0, 1, 2
    // become 10, 11, 12.
    for (uint32_t i : indices) indices_.push_back(base + i);
    cmd.indexCount += uint32_t(indices.size());
}

// The command is charged for the full index count at once, so the caller must fill every reserved
// slot. The two pointers go into the vectors' storage and become stale with the next append, which
// may reallocate it.
uint32_t DrawList::Reserve(size_t vertexCount, size_t indexCount, DrawVertex*& verticesOut,
                           uint32_t*& indicesOut, const Texture* texture, BlendMode blend)
{
    DrawCmd& cmd = CommandFor(texture, blend);
    uint32_t base = uint32_t(vertices_.size());
    vertices_.resize(vertices_.size() + vertexCount);
    size_t firstIndex = indices_.size();
    indices_.resize(firstIndex + indexCount);
    cmd.indexCount += uint32_t(indexCount);
    verticesOut = vertices_.data() + base;
    indicesOut = indices_.data() + firstIndex;
    return base;
}

Rect DrawList::BoundsSince(size_t firstVertex) const
{
    BoundsBuilder bb;
    // Fully transparent vertices are passed over, so an invisible rim does not widen the recorded
    // bounds.
    for (size_t i = firstVertex; i < vertices_.size(); ++i)
        if (vertices_[i].color.a > 0) bb.Add(vertices_[i].pos);
    return bb.rect();
}

Rect DrawList::BoundsOf(const DrawCmd& cmd) const
{
    BoundsBuilder bb;
    for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i)
        bb.Add(vertices_[indices_[i]].pos);
    return bb.rect();
}

// [SECTION] Shapes

void DrawList::AddConvexPolyFilled(std::span<const Vec2> points, Color c)
{
    if (points.size() < 3) return;
    // The points must form a convex outline in order, as the triangulation relies on it. Fewer
    // than three points enclose no area and were turned away above.
    tess::Loop loop(points.begin(), points.end());
    std::vector<uint32_t> tri;
    tess::TriangulateConvex(loop, tri);
    Rgba8 col = ToRgba8(c);
    scratchV_.clear();
    for (Vec2 p : points) scratchV_.push_back({p, col, {}});
    AddTriangles(scratchV_, tri);
}

void DrawList::AddSolidRect(const Rect& r, Color c)
{
    // The solidRect flag promises an opaque fill, so the caller's alpha is overridden.
    c.a = 1;
    DrawCmd cmd;
    cmd.firstIndex = uint32_t(indices_.size());
    cmd.clip = clipStack_.empty() ? -1 : clipStack_.back();
    cmd.solidRect = true;
    commands_.push_back(cmd);
    Rgba8 col = ToRgba8(c);
    // The rectangle is stored as ordinary triangles too, so a backend may ignore the flag and draw
    // it like other geometry. The command is built here rather than through CommandFor because it
    // must hold exactly these six indices.
    uint32_t base = uint32_t(vertices_.size());
    vertices_.push_back({{r.x, r.y}, col, {}});
    vertices_.push_back({{r.xMax(), r.y}, col, {}});
    vertices_.push_back({{r.xMax(), r.yMax()}, col, {}});
    vertices_.push_back({{r.x, r.yMax()}, col, {}});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    commands_.back().indexCount = 6;
}

void DrawList::AddRectFilled(const Rect& r, Color c, const Affine2& xf)
{
    Vec2 q[4] = {xf.Apply({r.x, r.y}), xf.Apply({r.xMax(), r.y}), xf.Apply({r.xMax(), r.yMax()}),
                 xf.Apply({r.x, r.yMax()})};
    Rgba8 col = ToRgba8(c);
    DrawVertex v[4] = {{q[0], col, {}}, {q[1], col, {}}, {q[2], col, {}}, {q[3], col, {}}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(v, idx);
}

void DrawList::AddRoundRectFilled(const Rect& r, float radius, Color c, const Affine2& xf)
{
    tess::Loop loop = tess::BoxLoop(r.center(), r.size(), radius, 0);
    // An affine map keeps a convex outline convex, so the corners can be moved first and the
    // result triangulated as a plain polygon.
    for (Vec2& p : loop) p = xf.Apply(p);
    AddConvexPolyFilled(loop, c);
}

void DrawList::AddCircleFilled(Vec2 center, float radius, Color c, int segments)
{
    if (radius <= 0) return;
    AddConvexPolyFilled(tess::EllipseLoop(center, radius, radius, 0, tess::CircleSegments(radius, segments)),
                        c);
}

void DrawList::AddLine(Vec2 a, Vec2 b, float width, Color c)
{
    Vec2 d = (b - a).Normalized();
    // Half the width along the normal, added on both sides of the segment. From (0,0) to (10,0)
    // with width 4 the offset is (0,2) and the corners are (0,-2), (10,-2), (10,2), (0,2).
    Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f);
    Vec2 q[4] = {a - n, b - n, b + n, a + n};
    AddConvexPolyFilled(q, c);
}

void DrawList::AddImage(const TexturePtr& tex, const Rect& dst, Color tint, const Affine2& xf, const Rect& uv)
{
    if (!tex) return;
    // The command stores only a raw pointer, so this reference keeps the texture alive until
    // Clear. Code that hands a texture to AddTriangles or Reserve directly gets no such hold.
    keepAlive_.push_back(tex);
    Rgba8 col = ToRgba8(tint);
    // Texture v runs down from the top row; screen y runs up.
    DrawVertex v[4] = {{xf.Apply({dst.x, dst.y}), col, {uv.x, uv.yMax()}},
                       {xf.Apply({dst.xMax(), dst.y}), col, {uv.xMax(), uv.yMax()}},
                       {xf.Apply({dst.xMax(), dst.yMax()}), col, {uv.xMax(), uv.y}},
                       {xf.Apply({dst.x, dst.yMax()}), col, {uv.x, uv.y}}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(v, idx, tex.get());
}

// [SECTION] Sprites

void DrawList::AddSprite(const Sprite& sprite, const Affine2& m, Color tint, BlendMode blend)
{
    const SpriteMesh& mesh = sprite.mesh();
    if (mesh.indices.empty() || tint.a <= 0) return;
    bool feather = feather_ > 0 && sprite.antialias();
    float scale = m.UniformScale();
    if (scale <= 1e-9f) return;
    // The feather is given in screen pixels but applied in sprite units before the transform. A
    // feather of 1 pixel at 50 pixels per unit is 0.02 units, which the matrix turns back into 1
    // pixel.
    float k = feather ? feather_ / scale : 0;
    Rgba8 t = ToRgba8(tint);
    // A default Rgba8 is opaque white, and multiplying by it changes nothing, so the product can
    // be skipped for each vertex.
    bool white = t == Rgba8{};

    // Without feathering only the solid range of each part is drawn, from first up to solidEnd.
    // The total must match what the loops at the end write, because Reserve has to be given the
    // exact size.
    size_t indexCount = 0;
    if (feather)
        indexCount = mesh.indices.size();
    else
        for (auto& p : mesh.parts) indexCount += p.solidEnd - p.first;
    if (indexCount == 0) return;

    DrawVertex* v;
    uint32_t* idx;
    // Solid indices must refer only to the first solidVertexCount vertices; that layout lets the
    // remaining ones be left out here without renumbering.
    const size_t nv = feather ? mesh.vertices.size() : mesh.solidVertexCount;
    uint32_t base = Reserve(nv, indexCount, v, idx, nullptr, blend);
    const SpriteVertex* src = mesh.vertices.data();
    for (size_t i = 0; i < nv; ++i)
    {
        const SpriteVertex& s = src[i];
        Vec2 p = s.pos;
        // Vertices with a zero aa vector stay where they are; the others move along it by the
        // feather width.
        if (k != 0 && (s.aa.x != 0 || s.aa.y != 0)) p += s.aa * k;
        v[i].pos = {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
        v[i].color = white ? s.color : Multiply(s.color, t);
        v[i].uv = {};
    }
    const uint32_t* si = mesh.indices.data();
    if (feather)
        for (size_t i = 0; i < indexCount; ++i) idx[i] = base + si[i];
    else
        for (auto& p : mesh.parts)
            for (uint32_t i = p.first; i < p.solidEnd; ++i) *idx++ = base + si[i];
}

// [SECTION] Image fills

namespace
{

struct ClipVert
{
    Vec2 p; ///< normalised rect coordinates
    Color c;
};

/// Keeps the side of the line through `o` along `dir` where Cross(dir, p - o) * sign >= 0.
void ClipHalf(std::vector<ClipVert>& poly, Vec2 o, Vec2 dir, float sign, std::vector<ClipVert>& tmp)
{
    // Walks the edges of the polygon, keeping corners on the wanted side and adding a point where
    // an edge crosses the line. The result goes to tmp and is swapped in, so both buffers are
    // reused between calls.
    tmp.clear();
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
    {
        const ClipVert& a = poly[i];
        const ClipVert& b = poly[(i + 1) % n];
        float da = Cross(dir, a.p - o) * sign, db = Cross(dir, b.p - o) * sign;
        if (da >= 0) tmp.push_back(a);
        // Both tests are strict, so a corner lying exactly on the line is kept once and gets no
        // duplicate crossing point. It also keeps da - db away from zero: distances 3 and -1 give
        // t = 0.75.
        if ((da > 0 && db < 0) || (da < 0 && db > 0))
        {
            float t = da / (da - db);
            tmp.push_back({Lerp(a.p, b.p, t), Lerp(a.c, b.c, t)});
        }
    }
    poly.swap(tmp);
}

Vec2 Dir(float deg)
{
    return {std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)};
}

/// The fill as convex regions in normalised rect space: each region a list of (origin, direction, sign)
/// half-planes.
struct HalfPlane
{
    // A point on the boundary line and the line's direction, as ClipHalf takes them.
    Vec2 o, dir;
    float sign;
};

// A point is filled when it satisfies all the half-planes of at least one region. Angles are in
// degrees, counter-clockwise from +x, in the unit square and not on screen, so half of a Radial90
// fill cuts along the rectangle's diagonal whatever its proportions.
std::vector<std::vector<HalfPlane>> FillRegions(const ImageFill& f)
{
    float a = Clamp01(f.amount);
    std::vector<std::vector<HalfPlane>> out;
    switch (f.method)
    {
    case FillMethod::Horizontal:
        // Left part (origin 0) or right part (origin 1) of width `a`.
        if (f.origin == 1)
            out.push_back({{{1 - a, 0}, {0, 1}, -1}});
        else
            out.push_back({{{a, 0}, {0, 1}, 1}});
        return out;
    case FillMethod::Vertical:
        if (f.origin == 1)
            out.push_back({{{0, 1 - a}, {1, 0}, 1}});
        else
            out.push_back({{{0, a}, {1, 0}, -1}});
        return out;
    default:
        break;
    }
    Vec2 c;
    float lo = 0, total = 360, cwStart = 0;
    // Keeps the origin within the four entries of the tables below.
    int o = f.origin & 3;
    if (f.method == FillMethod::Radial90)
    {
        const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Start angle of the quarter that opens into the square from each corner. From the
        // top-left corner it runs from -90 to 0 degrees, that is from straight down to right.
        const float los[4] = {0, -90, 180, 90};
        c = corners[o];
        lo = los[o];
        total = 90;
    }
    else if (f.method == FillMethod::Radial180)
    {
        const Vec2 mids[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float los[4] = {0, -90, 180, 90};
        c = mids[o];
        lo = los[o];
        total = 180;
    }
    else
    {
        const float starts[4] = {270, 0, 90, 180};
        c = {0.5f, 0.5f};
        lo = starts[o];
        total = 360;
    }
    cwStart = lo + total; // clockwise fills start at the counter-clockwise end
    float sweep = a * total;
    if (sweep <= 0) return out;
    // Wedges are always listed counter-clockwise, so a clockwise fill is placed to end at the far
    // side. For Radial90 at origin 0 with amount 0.25 the sweep is 22.5 and the wedge covers 67.5
    // to 90 degrees.
    float from = f.clockwise ? cwStart - sweep : lo;
    if (f.method == FillMethod::Radial360)
    {
        from = f.clockwise ? lo - sweep : lo;
    }
    // Wedges of at most 180 degrees, each the intersection of two half-planes through the centre.
    while (sweep > 1e-4f)
    {
        // Two half-planes cannot describe a wedge wider than 180 degrees, so a larger sweep is
        // split. A sweep of 270 gives one wedge of 180 and one of 90, which touch without
        // overlapping and so do not blend twice.
        float s = std::min(sweep, 180.0f);
        out.push_back({{c, Dir(from), 1}, {c, Dir(from + s), -1}});
        from += s;
        sweep -= s;
    }
    return out;
}

} // namespace

void DrawList::AddSpriteInRect(const Sprite& sprite, const Rect& rect, Color tint, const ImageFill& fill,
                               bool preserveAspect, const Affine2& xf)
{
    const Rect& b = sprite.bounds();
    // Empty boxes are rejected here because the sizes are divisors below.
    if (b.w <= 0 || b.h <= 0 || rect.w <= 0 || rect.h <= 0) return;
    Rect dst = rect;
    if (preserveAspect)
    {
        // The smaller ratio makes the whole sprite fit. A 2 x 1 box in a 100 x 100 rectangle gives
        // a scale of 50 and a centred area of 100 x 50.
        float s = std::min(rect.w / b.w, rect.h / b.h);
        dst = {rect.center().x - b.w * s * 0.5f, rect.center().y - b.h * s * 0.5f, b.w * s, b.h * s};
    }
    // Sprite local -> normalised box (0..1) -> rect -> screen.
    Affine2 toUnit = Affine2::Scale({1 / b.w, 1 / b.h}) * Affine2::Translate({-b.x, -b.y});
    Affine2 unitToScreen = xf * Affine2::Translate(dst.min()) * Affine2::Scale(dst.size());
    // A full sprite needs no clipping and takes the feathered path of AddSprite. The partial path
    // below uses only the solid triangles, so its edges have no feather.
    if (fill.method == FillMethod::None || fill.amount >= 1)
    {
        AddSprite(sprite, unitToScreen * toUnit, tint);
        return;
    }
    if (fill.amount <= 0 || tint.a <= 0) return;
    auto regions = FillRegions(fill);
    const SpriteMesh& mesh = sprite.mesh();
    Color t = tint;
    std::vector<ClipVert> poly, tmp;
    scratchV_.clear();
    scratchI_.clear();
    // Each solid triangle is clipped against each region on its own, in unit coordinates, and only
    // the surviving corners are mapped to the screen. Colours are tinted before clipping, so new
    // corners get interpolated ones.
    for (auto& part : mesh.parts)
        for (uint32_t i = part.first; i + 2 < part.solidEnd; i += 3)
            for (auto& region : regions)
            {
                poly.clear();
                for (int k = 0; k < 3; ++k)
                {
                    const SpriteVertex& sv = mesh.vertices[mesh.indices[i + uint32_t(k)]];
                    poly.push_back({toUnit.Apply(sv.pos), ToColor(sv.color) * t});
                }
                for (const HalfPlane& h : region)
                {
                    ClipHalf(poly, h.o, h.dir, h.sign, tmp);
                    if (poly.size() < 3) break;
                }
                if (poly.size() < 3) continue;
                float twiceArea = 0;
                for (size_t q = 0; q < poly.size(); ++q)
                    twiceArea += ke::Cross(poly[q].p, poly[(q + 1) % poly.size()].p);
                if (std::fabs(twiceArea) < 1e-9f) continue; // a sliver left on a clip line
                uint32_t base = uint32_t(scratchV_.size());
                for (auto& cv : poly) scratchV_.push_back({unitToScreen.Apply(cv.p), ToRgba8(cv.c), {}});
                // A triangle clipped by half-planes stays convex, so a fan from its first corner
                // covers it. Five corners give the triangles 0-1-2, 0-2-3 and 0-3-4.
                for (uint32_t k = 1; k + 1 < poly.size(); ++k)
                    scratchI_.insert(scratchI_.end(), {base, base + k, base + k + 1});
            }
    std::vector<DrawVertex> v = std::move(scratchV_);
    std::vector<uint32_t> idx = std::move(scratchI_);
    AddTriangles(v, idx);
    // Hands the buffers back so that their capacity serves the next call.
    scratchV_ = std::move(v);
    scratchI_ = std::move(idx);
}

// [SECTION] Text

Vec2 DrawList::AddText(TextService& text, const TextStyle& style, std::string_view utf8, Vec2 topLeft,
                       const Affine2& xf)
{
    // Measured before the visibility check, so an empty or transparent run still returns its size
    // and the caller can go on laying out.
    TextMetrics m = text.Measure(style, utf8);
    if (utf8.empty() || style.color.a <= 0) return {m.width, m.height};
    TextRun run;
    run.style = style;
    // The run owns a copy, since it is rasterised later, when the caller's view may no longer be
    // valid.
    run.text = std::string(utf8);
    run.topLeft = topLeft;
    run.size = {m.width, m.height};
    run.transform = xf;
    texts_.push_back(std::move(run));
    DrawCmd cmd;
    cmd.firstIndex = uint32_t(indices_.size());
    cmd.clip = clipStack_.empty() ? -1 : clipStack_.back();
    // A text command has no indices of its own. It also closes the previous batch: shapes added
    // afterwards start a new command and so stack above the text.
    cmd.text = int(texts_.size()) - 1;
    commands_.push_back(cmd);
    return {m.width, m.height};
}

} // namespace ke
