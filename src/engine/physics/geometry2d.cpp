/*
 * Polygon helpers that rest on the sign of cross products, where a positive turn is
 * counter-clockwise. Triangulate and DecomposeConvex first bring the input into counter-clockwise
 * order and then cut it into triangles with EarClip; DecomposeConvex goes on to fuse pieces across
 * shared edges. Both append to the caller's vector, so what it already holds stays, and no state
 * is kept between calls.
 */
#include "engine/physics/geometry2d.h"

#include <algorithm>
#include <cmath>

namespace ke
{

// [SECTION] Polygons

float SignedArea2(const std::vector<Vec2>& poly)
{
    float s = 0;
    // The unit square (0,0), (1,0), (1,1), (0,1) sums to 0 + 1 + 1 + 0 = 2, twice its area; in
    // reverse order it gives -2.
    for (size_t i = 0, n = poly.size(); i < n; ++i) s += Cross(poly[i], poly[(i + 1) % n]);
    return s;
}

std::vector<Vec2> WeldPath(const std::vector<Vec2>& points, float minDistance, bool closed)
{
    std::vector<Vec2> out;
    out.reserve(points.size());
    const float min2 = minDistance * minDistance;
    // Each point is measured against the last one kept, not its input neighbour, so slow drift
    // still adds points: with minDistance 1, x = 0, 0.6, 1.2 keeps 0 and 1.2.
    for (Vec2 p : points)
        if (out.empty() || (p - out.back()).SqrLength() > min2) out.push_back(p);
    if (closed)
        while (out.size() > 1 && (out.front() - out.back()).SqrLength() <= min2) out.pop_back();
    return out;
}

std::vector<Vec2> ConvexHull(const std::vector<Vec2>& input, float weld)
{
    std::vector<Vec2> pts;
    const float weld2 = weld * weld;
    for (Vec2 p : input)
    {
        // A NaN would break the strict ordering that std::sort requires below.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        bool unique = true;
        for (Vec2 q : pts)
            if ((p - q).SqrLength() <= weld2) unique = false;
        if (unique) pts.push_back(p);
    }
    if (pts.size() < 3) return pts;
    std::sort(pts.begin(), pts.end(), [](Vec2 l, Vec2 r) { return l.x < r.x || (l.x == r.x && l.y < r.y); });
    // Andrew's monotone chain; strict turns drop collinear points.
    std::vector<Vec2> hull(2 * pts.size());
    // The first loop builds the lower chain from left to right, the second the upper chain back.
    // The bound t stops the second loop from popping points of the finished lower chain.
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i)
    {
        while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i)
    {
        while (k >= t && Cross(hull[k - 1] - hull[k - 2], pts[i - 1] - hull[k - 2]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The upper chain ends on the starting point again, so that repeat is cut off. Three collinear
    // points come out as just their two ends.
    hull.resize(k - 1);
    return hull;
}

static bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d)
{
    // d1 and d2 tell on which side of line ab the points c and d lie; d3 and d4 do the same for a
    // and b against line cd. Opposite signs in both pairs mean a proper crossing, while a zero
    // needs the range test, since a point can be on the line but beyond the segment.
    float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a), d3 = Cross(d - c, a - c),
          d4 = Cross(d - c, b - c);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    auto on = [](Vec2 p, Vec2 q, Vec2 r) { // r on segment pq, given collinear
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    return (d1 == 0 && on(a, b, c)) || (d2 == 0 && on(a, b, d)) || (d3 == 0 && on(c, d, a)) ||
           (d4 == 0 && on(c, d, b));
}

bool IsSimple(const std::vector<Vec2>& poly)
{
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
        {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue; // neighbours share a corner
            if (SegmentsMeet(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n])) return false;
        }
    return true;
}

bool IsConvex(const std::vector<Vec2>& poly)
{
    size_t n = poly.size();
    if (n < 3) return false;
    float scale = 0;
    for (Vec2 p : poly) scale = std::max({scale, std::fabs(p.x), std::fabs(p.y)});
    // The slack grows with the square of the coordinates, as cross products do: at coordinates up
    // to 100, turns down to -0.01 still pass. Only local turns are checked, so a path that winds
    // round twice passes too; DecomposeConvex therefore asks IsSimple as well.
    const float eps = -1e-6f * std::max(1.0f, scale * scale);
    for (size_t i = 0; i < n; ++i)
    {
        Vec2 a = poly[i], b = poly[(i + 1) % n], c = poly[(i + 2) % n];
        if (Cross(b - a, c - b) < eps) return false;
    }
    return true;
}

static bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c)
{
    // Inclusive of the edges: a vertex touching an ear's edge blocks it.
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping over a counter-clockwise polygon; emits index triples.
static bool EarClip(const std::vector<Vec2>& v, std::vector<int>& tris)
{
    std::vector<int> idx(v.size());
    for (size_t i = 0; i < v.size(); ++i) idx[i] = int(i);
    size_t guard = 0;
    // Each round removes one vertex, either as an ear or as a collinear point, and then scans
    // again from the start because the neighbours have changed.
    while (idx.size() > 3)
    {
        const size_t n = idx.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i)
        {
            int ip = idx[(i + n - 1) % n], ic = idx[i], in = idx[(i + 1) % n];
            Vec2 a = v[size_t(ip)], b = v[size_t(ic)], c = v[size_t(in)];
            float turn = Cross(b - a, c - b);
            if (turn == 0)
            {
                idx.erase(idx.begin() + long(i)); // collinear: no area to cover
                clipped = true;
                break;
            }
            if (turn < 0) continue; // reflex
            bool blocked = false;
            // InTriangle counts the edges as inside, so vertices that share a position with a
            // corner are skipped here; otherwise a repeated point would block its own ear.
            for (int j : idx)
                if (j != ip && j != ic && j != in && v[size_t(j)] != a && v[size_t(j)] != b &&
                    v[size_t(j)] != c && InTriangle(v[size_t(j)], a, b, c))
                {
                    blocked = true;
                    break;
                }
            if (blocked) continue;
            tris.insert(tris.end(), {ip, ic, in});
            idx.erase(idx.begin() + long(i));
            clipped = true;
        }
        // A full scan without an ear gives up, leaving the triangles found so far in tris.
        if (!clipped || ++guard > 4 * v.size()) return false;
    }
    if (idx.size() == 3 &&
        Cross(v[size_t(idx[1])] - v[size_t(idx[0])], v[size_t(idx[2])] - v[size_t(idx[1])]) > 0)
        tris.insert(tris.end(), {idx[0], idx[1], idx[2]});
    return true;
}

static std::vector<Vec2> CounterClockwise(const std::vector<Vec2>& poly)
{
    std::vector<Vec2> v = poly;
    if (SignedArea2(v) < 0) std::reverse(v.begin(), v.end());
    return v;
}

bool Triangulate(const std::vector<Vec2>& poly, std::vector<Vec2>& triangles)
{
    std::vector<Vec2> v = CounterClockwise(poly);
    std::vector<int> tris;
    bool ok = EarClip(v, tris);
    for (int i : tris) triangles.push_back(v[size_t(i)]);
    return ok;
}

bool DecomposeConvex(const std::vector<Vec2>& poly, int maxVertices, std::vector<std::vector<Vec2>>& out)
{
    std::vector<Vec2> v = CounterClockwise(poly);
    if (v.size() < 3) return false;
    const bool simple = IsSimple(v);
    if (simple && int(v.size()) <= maxVertices && IsConvex(v))
    {
        out.push_back(v);
        return true;
    }
    std::vector<int> tris;
    bool ok = EarClip(v, tris);
    std::vector<std::vector<int>> pieces;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) pieces.push_back({tris[i], tris[i + 1], tris[i + 2]});

    // Greedy merge of neighbours across shared diagonals while the union stays convex and small.
    auto toPoints = [&](const std::vector<int>& p)
    {
        std::vector<Vec2> pts;
        for (int i : p) pts.push_back(v[size_t(i)]);
        return pts;
    };
    // The search starts over after each merge, because erasing a piece shifts the indices of those
    // behind it.
    for (bool merged = true; merged;)
    {
        merged = false;
        for (size_t p = 0; p < pieces.size() && !merged; ++p)
            for (size_t q = p + 1; q < pieces.size() && !merged; ++q)
            {
                const auto& P = pieces[p];
                const auto& Q = pieces[q];
                for (size_t i = 0; i < P.size() && !merged; ++i)
                {
                    // Both pieces run counter-clockwise, so an edge u to w in P appears in Q as w
                    // directly followed by u.
                    int u = P[i], w = P[(i + 1) % P.size()];
                    auto it = std::find(Q.begin(), Q.end(), w);
                    if (it == Q.end() || Q[size_t((it - Q.begin() + 1)) % Q.size()] != u) continue;
                    // P from w round to u, then Q from u round to w without the shared ends.
                    std::vector<int> m;
                    // For P = {0,1,2} and Q = {0,2,3} the shared edge has u = 2 and w = 0: P
                    // contributes 0, 1, 2 and Q adds 3, giving {0,1,2,3}.
                    for (size_t k = 0; k < P.size(); ++k) m.push_back(P[(i + 1 + k) % P.size()]);
                    size_t qu = size_t((it - Q.begin() + 1)) % Q.size();
                    for (size_t k = 1; k + 1 < Q.size(); ++k) m.push_back(Q[(qu + k) % Q.size()]);
                    if (int(m.size()) > maxVertices || !IsConvex(toPoints(m))) continue;
                    pieces[p] = std::move(m);
                    pieces.erase(pieces.begin() + long(q));
                    merged = true;
                }
            }
    }
    for (auto& p : pieces) out.push_back(toPoints(p));
    return ok && simple;
}

} // namespace ke
