// Shape tessellation: outlines as point loops, triangulation and the mesh builder behind sprites.
//
// Index of this file:
//   [SECTION] Outlines (circle, ellipse, box, arc as point loops)
//   [SECTION] Triangulation (convex zigzag, ear clipping)
//   [SECTION] Mesh builder (fills, outlines, lines, feather rings)
//   [SECTION] Shapes
//
// Outlines of opaque convex shapes are drawn as an underlay (the shape grown by half the stroke in the
// stroke colour, then the shape shrunk by half the stroke in the fill colour): fewer and fatter
// triangles than a ring, which software rasterisers fill much faster. Other shapes get a ring.
// Convex fills are triangulated as a zigzag from the lowest point, giving band-like triangles with
// small bounding boxes (again for software rasterisers that scan each triangle's box).
#include "engine/render/tessellate.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"

namespace ke
{
namespace tess
{

// [SECTION] Outlines

int CircleSegments(float radius, int requested)
{
    if (requested >= 3) return std::min(requested, 256);
    // Enough segments that no chord strays more than about half a sprite pixel from the circle.
    constexpr float kTolerance = 0.6f;
    if (radius <= kTolerance) return 8;
    float step = 2 * std::acos(std::max(-1.0f, 1 - kTolerance / radius));
    return std::clamp(int(std::ceil(2 * kPi / step)), 8, 64);
}

Loop EllipseLoop(Vec2 c, float rx, float ry, float rotationDeg, int segments)
{
    Loop out;
    out.reserve(size_t(segments));
    float rot = rotationDeg * kDeg2Rad, cr = std::cos(rot), sr = std::sin(rot);
    // Push the corners out a little so the polygon has the ellipse's area (edges then cut in and out).
    float step = 2 * kPi / float(segments);
    float grow = std::sqrt(step / std::sin(step));
    rx *= grow;
    ry *= grow;
    for (int i = 0; i < segments; ++i)
    {
        // Start at the bottom so the zigzag begins at the lowest point of an unrotated ellipse.
        float t = -kPi * 0.5f + 2 * kPi * float(i) / float(segments);
        Vec2 p{rx * std::cos(t), ry * std::sin(t)};
        out.push_back({c.x + p.x * cr - p.y * sr, c.y + p.x * sr + p.y * cr});
    }
    return out;
}

Loop BoxLoop(Vec2 c, Vec2 size, float corner, float rotationDeg)
{
    float hw = size.x * 0.5f, hh = size.y * 0.5f;
    corner = std::clamp(corner, 0.0f, std::min(hw, hh));
    Loop local;
    if (corner <= 0.01f)
        local = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    else
    {
        // Corner arcs: a bevel for small radii, more points as they grow.
        int k = corner < 5 ? 1 : corner < 12 ? 2 : corner < 24 ? 3 : std::clamp(int(corner / 8), 3, 8);
        const Vec2 centres[4] = {{hw - corner, -hh + corner},
                                 {hw - corner, hh - corner},
                                 {-hw + corner, hh - corner},
                                 {-hw + corner, -hh + corner}};
        for (int q = 0; q < 4; ++q)
            for (int i = 0; i <= k; ++i)
            {
                float t = (-0.5f + 0.5f * float(q)) * kPi + 0.5f * kPi * float(i) / float(k);
                local.push_back(centres[q] + Vec2{std::cos(t), std::sin(t)} * corner);
            }
    }
    float rot = rotationDeg * kDeg2Rad, cr = std::cos(rot), sr = std::sin(rot);
    Loop out;
    for (Vec2 p : local) out.push_back({c.x + p.x * cr - p.y * sr, c.y + p.x * sr + p.y * cr});
    return out;
}

// [SECTION] Triangulation

void TriangulateConvex(const Loop& p, std::vector<uint32_t>& out)
{
    uint32_t n = uint32_t(p.size());
    uint32_t s = 0;
    for (uint32_t i = 1; i < n; ++i)
        if (p[i].y < p[s].y) s = i;
    uint32_t l = (s + 1) % n, r = (s + n - 1) % n;
    out.insert(out.end(), {s, l, r});
    bool left = true;
    while ((l + 1) % n != r)
    {
        if (left)
        {
            uint32_t l2 = (l + 1) % n;
            out.insert(out.end(), {l, l2, r});
            l = l2;
        }
        else
        {
            uint32_t r2 = (r + n - 1) % n;
            out.insert(out.end(), {l, r2, r});
            r = r2;
        }
        left = !left;
    }
}

namespace
{

Loop ArcPoints(Vec2 c, float r, float startDeg, float endDeg, int requested)
{
    float span = endDeg - startDeg;
    int n = std::max(2, int(std::ceil(std::fabs(span) / 360.0f * float(CircleSegments(r, requested)))));
    Loop out;
    for (int i = 0; i <= n; ++i)
    {
        float t = (startDeg + span * float(i) / float(n)) * kDeg2Rad;
        out.push_back(c + Vec2{std::cos(t), std::sin(t)} * r);
    }
    return out;
}

float SignedArea(const Loop& p)
{
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

void RemoveDuplicates(Loop& p, bool closed)
{
    Loop out;
    for (Vec2 q : p)
        if (out.empty() || (q - out.back()).SqrLength() > 1e-8f) out.push_back(q);
    if (closed && out.size() > 1 && (out.front() - out.back()).SqrLength() <= 1e-8f) out.pop_back();
    p = std::move(out);
}

bool IsConvex(const Loop& p)
{
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) < -1e-6f) return false;
    return true;
}

/// Outward miter vectors of a counter-clockwise loop: moving a vertex by m * d moves both its edges out
/// by d. Lengths are capped so sharp corners do not spike.
std::vector<Vec2> Miters(const Loop& p)
{
    size_t n = p.size();
    std::vector<Vec2> m(n);
    for (size_t i = 0; i < n; ++i)
    {
        Vec2 e0 = (p[i] - p[(i + n - 1) % n]).Normalized();
        Vec2 e1 = (p[(i + 1) % n] - p[i]).Normalized();
        Vec2 n0{e0.y, -e0.x}, n1{e1.y, -e1.x};
        float denom = 1 + Dot(n0, n1);
        Vec2 v = denom > 0.125f ? (n0 + n1) / denom : (n0 + n1).Normalized() * 2.8f;
        if (v.Length() > 2.8f) v = v.Normalized() * 2.8f;
        m[i] = v;
    }
    return m;
}

Loop Offset(const Loop& p, const std::vector<Vec2>& m, float d)
{
    Loop out(p.size());
    for (size_t i = 0; i < p.size(); ++i) out[i] = p[i] + m[i] * d;
    return out;
}

/// True when shrinking kept every edge pointing the same way (the shape did not collapse).
bool SameEdges(const Loop& a, const Loop& b)
{
    size_t n = a.size();
    for (size_t i = 0; i < n; ++i)
        if (Dot(a[(i + 1) % n] - a[i], b[(i + 1) % n] - b[i]) <= 0) return false;
    return true;
}

bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c)
{
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

/// Ear clipping of a counter-clockwise simple loop; false (with a fan for the rest) when it is not simple.
bool TriangulateConcave(const Loop& p, std::vector<uint32_t>& out)
{
    std::vector<uint32_t> idx(p.size());
    for (uint32_t i = 0; i < idx.size(); ++i) idx[i] = i;
    size_t guard = 0;
    while (idx.size() > 3 && guard < p.size() * p.size())
    {
        ++guard;
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i)
        {
            uint32_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            if (Cross(p[b] - p[a], p[c] - p[b]) <= 1e-9f) continue; // reflex or flat
            bool empty = true;
            for (uint32_t q : idx)
                if (q != a && q != b && q != c && PointInTriangle(p[q], p[a], p[b], p[c]))
                {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    bool ok = idx.size() == 3;
    for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return ok;
}

// [SECTION] Mesh builder

class MeshBuilder
{
public:
    MeshBuilder(SpriteMesh& mesh, bool antialias) : mesh_(mesh), aa_(antialias) {}

    void BeginShape()
    {
        part_ = {};
        part_.first = uint32_t(mesh_.indices.size());
        feather_.clear();
    }
    void EndShape()
    {
        part_.solidEnd = uint32_t(mesh_.indices.size());
        mesh_.indices.insert(mesh_.indices.end(), feather_.begin(), feather_.end());
        part_.end = uint32_t(mesh_.indices.size());
        if (part_.end > part_.first) mesh_.parts.push_back(part_);
    }

    /// Adds the loop's vertices, coloured (a vertical gradient when `top` is set); returns the first index.
    uint32_t AddLoop(const Loop& p, Color bottom, Color top, bool gradient)
    {
        uint32_t base = uint32_t(mesh_.vertices.size());
        float y0 = 1e30f, y1 = -1e30f;
        for (Vec2 q : p) y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        for (Vec2 q : p)
        {
            Color c = gradient && y1 > y0 ? Lerp(bottom, top, (q.y - y0) / (y1 - y0)) : bottom;
            mesh_.vertices.push_back({q, {}, ToRgba8(c)});
        }
        return base;
    }

    void Fill(const Loop& p, Color bottom, Color top, bool gradient, bool convex, bool feather)
    {
        uint32_t base = AddLoop(p, bottom, top, gradient);
        std::vector<uint32_t> tri;
        if (convex)
            TriangulateConvex(p, tri);
        else
            TriangulateConcave(p, tri);
        for (uint32_t i : tri) mesh_.indices.push_back(base + i);
        if (feather) Feather(p, base);
    }

    /// A band between a loop grown and shrunk by half the width.
    void Ring(const Loop& p, const std::vector<Vec2>& m, float half, Color c, bool feather)
    {
        Loop outer = Offset(p, m, half), inner = Offset(p, m, -half);
        uint32_t o = AddLoop(outer, c, c, false);
        uint32_t in = AddLoop(inner, c, c, false);
        uint32_t n = uint32_t(p.size());
        for (uint32_t i = 0; i < n; ++i)
        {
            uint32_t j = (i + 1) % n;
            mesh_.indices.insert(mesh_.indices.end(), {o + i, o + j, in + j, o + i, in + j, in + i});
        }
        if (feather) Feather(outer, o);
    }

    /// Thin alpha-0 ring outside a loop whose vertices start at `base` (`sign` -1 for a clockwise loop).
    void Feather(const Loop& p, uint32_t base, float sign = 1)
    {
        if (!aa_) return;
        std::vector<Vec2> m = Miters(p);
        for (Vec2& v : m) v *= sign;
        uint32_t f = uint32_t(mesh_.vertices.size());
        uint32_t n = uint32_t(p.size());
        for (uint32_t i = 0; i < n; ++i)
        {
            Rgba8 c = mesh_.vertices[base + i].color;
            c.a = 0;
            mesh_.vertices.push_back({p[i], m[i], c});
        }
        for (uint32_t i = 0; i < n; ++i)
        {
            uint32_t j = (i + 1) % n;
            feather_.insert(feather_.end(), {base + i, base + j, f + j, base + i, f + j, f + i});
        }
    }

    /// A stroked polyline as one outline loop (sides, and caps when asked), triangulated as a strip.
    void Polyline(Loop pts, float width, Color c, bool closed, bool roundCaps)
    {
        float half = width * 0.5f;
        if (closed)
        {
            if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
            Ring(pts, Miters(pts), half, c, true);
            return;
        }
        size_t n = pts.size();
        std::vector<Vec2> m(n);
        for (size_t i = 0; i < n; ++i)
        {
            Vec2 e0 = i > 0 ? (pts[i] - pts[i - 1]).Normalized() : (pts[1] - pts[0]).Normalized();
            Vec2 e1 = i + 1 < n ? (pts[i + 1] - pts[i]).Normalized() : e0;
            Vec2 n0{-e0.y, e0.x}, n1{-e1.y, e1.x}; // left normals
            float denom = 1 + Dot(n0, n1);
            Vec2 v = denom > 0.125f ? (n0 + n1) / denom : (n0 + n1).Normalized() * 2.8f;
            if (v.Length() > 2.8f) v = v.Normalized() * 2.8f;
            m[i] = v;
        }
        // Outline: left side forward, end cap, right side backward, start cap (counter-clockwise).
        Loop outline;
        std::vector<uint32_t> leftIdx, rightIdx;
        for (size_t i = 0; i < n; ++i)
        {
            leftIdx.push_back(uint32_t(outline.size()));
            outline.push_back(pts[i] + m[i] * half);
        }
        auto cap = [&](Vec2 centre, Vec2 from, std::vector<uint32_t>& fan)
        {
            if (!roundCaps) return;
            int k = std::clamp(int(half / 2.0f), 3, 8);
            float a0 = std::atan2(from.y, from.x);
            for (int s = 1; s < k; ++s)
            {
                float t = a0 - kPi * float(s) / float(k);
                fan.push_back(uint32_t(outline.size()));
                outline.push_back(centre + Vec2{std::cos(t), std::sin(t)} * half);
            }
        };
        std::vector<uint32_t> endCap, startCap;
        cap(pts[n - 1], m[n - 1].Normalized(), endCap);
        for (size_t i = n; i-- > 0;)
        {
            rightIdx.push_back(uint32_t(outline.size()));
            outline.push_back(pts[i] - m[i] * half);
        }
        std::reverse(rightIdx.begin(), rightIdx.end()); // rightIdx[i] is the right vertex of point i
        cap(pts[0], -m[0].Normalized(), startCap);

        uint32_t base = AddLoop(outline, c, c, false);
        for (size_t i = 0; i + 1 < n; ++i)
        {
            uint32_t l0 = base + leftIdx[i], l1 = base + leftIdx[i + 1];
            uint32_t r0 = base + rightIdx[i], r1 = base + rightIdx[i + 1];
            mesh_.indices.insert(mesh_.indices.end(), {l0, r0, r1, l0, r1, l1});
        }
        auto fanTris = [&](uint32_t first, const std::vector<uint32_t>& fan, uint32_t last)
        {
            if (fan.empty()) return;
            for (size_t i = 0; i + 1 < fan.size(); ++i)
                mesh_.indices.insert(mesh_.indices.end(), {first, base + fan[i], base + fan[i + 1]});
            mesh_.indices.insert(mesh_.indices.end(), {first, base + fan.back(), last});
        };
        fanTris(base + leftIdx[n - 1], endCap, base + rightIdx[n - 1]);
        fanTris(base + rightIdx[0], startCap, base + leftIdx[0]);
        // The outline runs clockwise for a line drawn left to right; the fringe then needs flipped miters.
        Feather(outline, base, SignedArea(outline) >= 0 ? 1.0f : -1.0f);
    }

private:
    SpriteMesh& mesh_;
    bool aa_;
    SpriteMesh::Part part_;
    std::vector<uint32_t> feather_;
};

} // namespace

// [SECTION] Shapes

bool Visible(const Color& c)
{
    return c.a > 0.001f;
}

void AddShape(const ShapeDef& s, bool antialias, SpriteMesh& mesh)
{
    MeshBuilder b(mesh, antialias);
    b.BeginShape();
    if (s.type == ShapeType::Line || s.type == ShapeType::Arc)
    {
        Loop pts = s.type == ShapeType::Line
                       ? s.points
                       : ArcPoints(s.center, s.radius, s.startAngle, s.endAngle, s.segments);
        bool closed = s.type == ShapeType::Line && s.closed;
        RemoveDuplicates(pts, closed);
        if (pts.size() >= 2 && !(closed && pts.size() < 3))
            b.Polyline(pts, s.strokeWidth, s.stroke, closed, s.roundCaps);
        b.EndShape();
        return;
    }
    Loop loop;
    bool convex = true;
    switch (s.type)
    {
    case ShapeType::Circle:
        loop = EllipseLoop(s.center, s.radius, s.radius, 0, CircleSegments(s.radius, s.segments));
        break;
    case ShapeType::Ellipse:
        loop = EllipseLoop(s.center, s.size.x * 0.5f, s.size.y * 0.5f, s.rotation,
                           CircleSegments(std::max(s.size.x, s.size.y) * 0.5f, s.segments));
        break;
    case ShapeType::Box:
        // Corners that meet (a radius of half the side) leave repeated points.
        loop = BoxLoop(s.center, s.size, s.cornerRadius, s.rotation);
        RemoveDuplicates(loop, true);
        break;
    default:
        loop = s.points;
        RemoveDuplicates(loop, true);
        if (loop.size() < 3)
        {
            b.EndShape();
            return;
        }
        if (SignedArea(loop) < 0) std::reverse(loop.begin(), loop.end());
        convex = IsConvex(loop);
        break;
    }
    bool fill = Visible(s.fill);
    bool stroke = Visible(s.stroke) && s.strokeWidth > 0;
    bool gradient = Visible(s.fillTop);
    Color top = gradient ? s.fillTop : s.fill;
    if (!stroke)
    {
        if (fill) b.Fill(loop, s.fill, top, gradient, convex, true);
        b.EndShape();
        return;
    }
    std::vector<Vec2> m = Miters(loop);
    float half = s.strokeWidth * 0.5f;
    // An outline alone is a ring; the underlay would fill the shape in the outline's colour.
    bool opaque = fill && s.stroke.a >= 0.999f && s.fill.a >= 0.999f && top.a >= 0.999f;
    if (convex && opaque)
    {
        // The fill shrunk by half the stroke over the grown shape; when shrinking turns a short edge
        // round (small rounded corners), the fill and a ring below draw it instead.
        Loop inner = Offset(loop, m, -half);
        if (SameEdges(loop, inner))
        {
            b.Fill(Offset(loop, m, half), s.stroke, s.stroke, false, true, true);
            b.Fill(inner, s.fill, top, gradient, true, false);
            b.EndShape();
            return;
        }
    }
    if (fill) b.Fill(loop, s.fill, top, gradient, convex, false);
    b.Ring(loop, m, half, s.stroke, true);
    b.EndShape();
}

} // namespace tess

} // namespace ke
