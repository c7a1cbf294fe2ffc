// Raster: span conversion of triangles, flat and shaded spans, blending, rectangle fills and blits.
//
// Index of this file:
//   [SECTION] Pixels and blending
//   [SECTION] Edges and rows
//   [SECTION] Flat triangles
//   [SECTION] Shaded and textured triangles
//   [SECTION] Triangles, rectangles and blits
#include "engine/render/raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ke
{
namespace
{

static_assert(std::endian::native == std::endian::little, "texels are read as little-endian words");

constexpr int kSub = 1 << kSubPixelBits;
constexpr int kHalf = kSub / 2;

// [SECTION] Pixels and blending

/// x / 255 rounded, for x in 0..65025.
inline uint32_t Div255(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

/// Div255 on the two 16-bit lanes of `x` (bits 0-15 and 16-31), each 0..65025.
inline uint32_t Div255Lanes(uint32_t x)
{
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

/// `src` over `dst` when src * a (its red/blue lanes and its green/alpha lanes, alpha taken as 255) is
/// already known: the per-triangle part of BlendOver.
inline uint32_t BlendPremultiplied(uint32_t srcRB, uint32_t srcAG, uint32_t inv, uint32_t dst)
{
    uint32_t rb = srcRB + (dst & 0x00FF00FFu) * inv;
    uint32_t ag = srcAG + ((dst >> 8) & 0x00FF00FFu) * inv;
    return Div255Lanes(rb) | (Div255Lanes(ag) << 8);
}

inline uint32_t PremulRB(uint32_t src, uint32_t a)
{
    return (src & 0x00FF00FFu) * a;
}

inline uint32_t PremulAG(uint32_t src, uint32_t a)
{
    // The alpha lane blends 255 by a, so the target's alpha becomes a + dstA * (1 - a).
    return (((src >> 8) & 0xFFu) | 0x00FF0000u) * a;
}

/// dst + src * a per colour channel, saturated; the target's alpha is kept.
inline uint32_t AddOnto(uint32_t src, uint32_t a, uint32_t dst)
{
    uint32_t r = std::min(255u, ((dst >> 16) & 0xFFu) + Div255(((src >> 16) & 0xFFu) * a));
    uint32_t g = std::min(255u, ((dst >> 8) & 0xFFu) + Div255(((src >> 8) & 0xFFu) * a));
    uint32_t b = std::min(255u, (dst & 0xFFu) + Div255((src & 0xFFu) * a));
    return (dst & 0xFF000000u) | r << 16 | g << 8 | b;
}

/// Stores `c` into p[0..n), n >= 1. With `Slack` the 7 pixels past the span are there to be read and
/// written back unchanged, so spans of up to 8 pixels (most, for small triangles) take no branch.
template <bool Slack>
inline void FillSpan(uint32_t* p, int n, uint32_t c)
{
#if defined(__SSE2__)
    if constexpr (Slack)
    {
        const __m128i v = _mm_set1_epi32(int(c));
        auto* q = reinterpret_cast<__m128i*>(p);
        for (; n > 8; n -= 8, q += 2)
        {
            _mm_storeu_si128(q, v);
            _mm_storeu_si128(q + 1, v);
        }
        const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
        const __m128i m0 = _mm_cmpgt_epi32(_mm_set1_epi32(n), lanes);
        const __m128i m1 = _mm_cmpgt_epi32(_mm_set1_epi32(n - 4), lanes);
        _mm_storeu_si128(q, _mm_or_si128(_mm_and_si128(m0, v), _mm_andnot_si128(m0, _mm_loadu_si128(q))));
        _mm_storeu_si128(q + 1,
                         _mm_or_si128(_mm_and_si128(m1, v), _mm_andnot_si128(m1, _mm_loadu_si128(q + 1))));
        return;
    }
#endif
    if (n >= 4)
    {
        const uint32_t q[4] = {c, c, c, c};
        uint32_t* last = p + n - 4;
        for (; p < last; p += 4) std::memcpy(p, q, 16);
        std::memcpy(last, q, 16);
        return;
    }
    p[0] = c;
    p[n >> 1] = c;
    p[n - 1] = c;
}

#if defined(__SSE2__)
/// Texels (bytes R, G, B, A) to 0xAARRGGBB, four at a time.
inline __m128i SwapRedBlue4(__m128i t)
{
    const __m128i ga = _mm_and_si128(t, _mm_set1_epi32(int(0xFF00FF00u)));
    const __m128i rb = _mm_and_si128(t, _mm_set1_epi32(0x00FF00FF));
    return _mm_or_si128(ga, _mm_or_si128(_mm_srli_epi32(rb, 16), _mm_slli_epi32(rb, 16)));
}

/// x / 255 rounded on eight 16-bit lanes of 0..65025.
inline __m128i Div255x8(__m128i x)
{
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

/// BlendOver on four pixels, each with its own alpha: the same results as the scalar one.
inline __m128i BlendOver4(__m128i src, __m128i dst)
{
    const __m128i zero = _mm_setzero_si128();
    // The alpha channel blends 255 by a (so the target's alpha becomes a + dstA (1 - a)).
    const __m128i s = _mm_or_si128(src, _mm_set1_epi32(int(0xFF000000u)));
    auto half = [&](__m128i s16, __m128i src16, __m128i d16)
    {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src16, 0xFF), 0xFF);
        __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
        return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, inv)));
    };
    __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
    __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
    return _mm_packus_epi16(lo, hi);
}
#endif

/// Writes one straight-alpha pixel with `blend`.
inline void Put(uint32_t* p, uint32_t argb, BlendMode blend)
{
    uint32_t a = argb >> 24;
    if (a == 0) return;
    if (blend == BlendMode::Additive)
        *p = AddOnto(argb, a, *p);
    else if (a == 255)
        *p = argb;
    else
        *p = BlendPremultiplied(PremulRB(argb, a), PremulAG(argb, a), 255 - a, *p);
}

// [SECTION] Edges and rows

/// The first row (or column) whose pixel centre lies at or below (right of) sub-pixel coordinate `v`.
inline int FirstCentreAt(int64_t v)
{
    return int((v + (kHalf - 1)) >> kSubPixelBits);
}

constexpr int kFracBits = 24; // fraction bits of an edge's crossing, in sub-pixels

/// An edge from its upper end down: where it crosses the centre of each row it spans, in sub-pixels
/// with 24 more bits of fraction, stepping by a constant per row. The crossings depend only on the
/// edge (never on the first row drawn), so the two triangles sharing it agree on every row.
struct Edge
{
    int64_t x;    // crossing of the centre of `row`
    int64_t step; // per row down
    int row;      // the first row whose centre is at or below the upper end
};

/// The edge from `top` down to `bottom`; one of no height comes out finite but meaningless (it spans
/// no row, so it is never used).
inline Edge MakeEdge(const RasterVertex& top, const RasterVertex& bottom)
{
    const double unit = double(int64_t(1) << kFracBits); // crossing units per sub-pixel
    double dxdy = double(bottom.x - top.x) / double(std::max(bottom.y - top.y, 1));
    Edge e;
    e.row = FirstCentreAt(top.y);
    double down = double(int64_t(e.row) * kSub + kHalf - top.y); // 0..255 sub-pixels
    e.x = (int64_t(top.x) << kFracBits) + int64_t(down * dxdy * unit);
    e.step = int64_t(dxdy * double(kSub) * unit);
    return e;
}

/// The crossing on row `y`, in wrapping arithmetic: a row outside the edge gives a meaningless value
/// (never used) rather than an overflow.
inline uint64_t CrossingAt(const Edge& e, int y)
{
    return uint64_t(e.x) + uint64_t(int64_t(y) - e.row) * uint64_t(e.step);
}

/// The first column whose centre lies at or right of crossing `x` (a centre exactly on the edge counts
/// as right of it).
inline int ColumnAt(int64_t x)
{
    return int((x + (int64_t(kHalf) << kFracBits) - 1) >> (kFracBits + kSubPixelBits));
}

/// A triangle ready to scan: its three edges' crossings at its first row, and its rows.
struct Scan
{
    uint64_t xLong, xUpper, xLower; // wrapping, see CrossingAt
    uint64_t stepLong, stepUpper, stepLower;
    int top, mid, bottom; // rows [top, bottom); the short side is the upper edge above row `mid`
    bool midLeft;         // the middle vertex is left of the long edge
};

/// Sets up the rows of the triangle inside `clip`; false when it covers none. Nothing in it branches
/// on the shape, so the set-ups of a batch of triangles overlap in the processor.
inline bool SetUp(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, const PixelRect& clip,
                  Scan& s)
{
    auto order = [](const RasterVertex*& p, const RasterVertex*& q)
    {
        const RasterVertex *lo = q->y < p->y ? q : p, *hi = q->y < p->y ? p : q;
        p = lo;
        q = hi;
    };
    order(a, b);
    order(b, c);
    order(a, b);
    s.mid = FirstCentreAt(b->y);
    s.top = std::max(FirstCentreAt(a->y), clip.y0);
    s.bottom = std::min(FirstCentreAt(c->y), clip.y1);
    int64_t side = int64_t(c->x - a->x) * (b->y - a->y) - int64_t(b->x - a->x) * (c->y - a->y);
    s.midLeft = side > 0;
    const Edge longEdge = MakeEdge(*a, *c), upper = MakeEdge(*a, *b), lower = MakeEdge(*b, *c);
    s.xLong = CrossingAt(longEdge, s.top);
    s.xUpper = CrossingAt(upper, s.top);
    s.xLower = CrossingAt(lower, s.top);
    s.stepLong = uint64_t(longEdge.step);
    s.stepUpper = uint64_t(upper.step);
    s.stepLower = uint64_t(lower.step);
    return s.top < s.bottom && side != 0;
}

/// Calls span(y, x0, x1) for every row of a set-up triangle, pixels [x0, x1) covered. One pass down
/// the rows: the short side is the upper edge above the middle vertex's row and the lower one from it
/// on, picked without a branch.
template <class SpanFn>
inline void ScanRows(const Scan& s, const PixelRect& clip, SpanFn&& span)
{
    uint64_t xLong = s.xLong, xUpper = s.xUpper, xLower = s.xLower;
    for (int y = s.top; y < s.bottom; ++y, xLong += s.stepLong, xUpper += s.stepUpper, xLower += s.stepLower)
    {
        int64_t xShort = int64_t(y < s.mid ? xUpper : xLower);
        int64_t xl = s.midLeft ? xShort : int64_t(xLong), xr = s.midLeft ? int64_t(xLong) : xShort;
        int x0 = std::max(ColumnAt(xl), clip.x0), x1 = std::min(ColumnAt(xr), clip.x1);
        if (x0 < x1) span(y, x0, x1);
    }
}

// [SECTION] Flat triangles

void DrawFlat(const PixelTarget& t, const PixelRect& clip, const Scan& scan, uint32_t col, BlendMode blend)
{
    const uint32_t alpha = col >> 24;
    if (alpha == 0) return;
    if (blend == BlendMode::Additive)
    {
        ScanRows(scan, clip,
                 [&](int y, int x0, int x1)
                 {
                     uint32_t* p = t.Row(y);
                     for (int x = x0; x < x1; ++x) p[x] = AddOnto(col, alpha, p[x]);
                 });
    }
    else if (alpha == 255 && t.stride - t.width >= kRowSlack)
    {
        ScanRows(scan, clip, [&](int y, int x0, int x1) { FillSpan<true>(t.Row(y) + x0, x1 - x0, col); });
    }
    else if (alpha == 255)
    {
        ScanRows(scan, clip, [&](int y, int x0, int x1) { FillSpan<false>(t.Row(y) + x0, x1 - x0, col); });
    }
    else
    {
        const uint32_t rb = PremulRB(col, alpha), ag = PremulAG(col, alpha), inv = 255 - alpha;
        ScanRows(scan, clip,
                 [&](int y, int x0, int x1)
                 {
                     uint32_t* p = t.Row(y);
                     for (int x = x0; x < x1; ++x) p[x] = BlendPremultiplied(rb, ag, inv, p[x]);
                 });
    }
}

// [SECTION] Shaded and textured triangles

/// Attributes varying linearly over a triangle: value = at[k] + dx[k] (x - x0) + dy[k] (y - y0), pixels.
template <int N>
struct Planes
{
    float x0 = 0, y0 = 0;
    float at[N] = {}, dx[N] = {}, dy[N] = {};

    /// False for a triangle of no area.
    bool Set(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const float (&va)[N],
             const float (&vb)[N], const float (&vc)[N])
    {
        const float s = 1.0f / float(kSub);
        float x1 = float(b.x - a.x) * s, y1 = float(b.y - a.y) * s;
        float x2 = float(c.x - a.x) * s, y2 = float(c.y - a.y) * s;
        float det = x1 * y2 - x2 * y1;
        if (det == 0) return false;
        float inv = 1.0f / det;
        x0 = float(a.x) * s;
        y0 = float(a.y) * s;
        for (int k = 0; k < N; ++k)
        {
            float d1 = vb[k] - va[k], d2 = vc[k] - va[k];
            at[k] = va[k];
            dx[k] = (d1 * y2 - d2 * y1) * inv;
            dy[k] = (d2 * x1 - d1 * x2) * inv;
        }
        return true;
    }
    /// The values at the centre of pixel (x, y).
    void At(int x, int y, float (&out)[N]) const
    {
        float fx = float(x) + 0.5f - x0, fy = float(y) + 0.5f - y0;
        for (int k = 0; k < N; ++k) out[k] = at[k] + dx[k] * fx + dy[k] * fy;
    }
};

/// A channel value rounded into 0..255 (a sliver's planes can be wild: NaN gives 0).
inline uint32_t ToChannel(float v)
{
    return v >= 0 ? uint32_t(std::min(v, 255.0f) + 0.5f) : 0;
}

inline void ColorOf(uint32_t argb, float (&out)[4])
{
    out[0] = float((argb >> 16) & 0xFFu);
    out[1] = float((argb >> 8) & 0xFFu);
    out[2] = float(argb & 0xFFu);
    out[3] = float(argb >> 24);
}

inline uint32_t PackChannels(const float (&c)[4])
{
    return ToChannel(c[3]) << 24 | ToChannel(c[0]) << 16 | ToChannel(c[1]) << 8 | ToChannel(c[2]);
}

void DrawShaded(const PixelTarget& t, const PixelRect& clip, const Scan& scan, const RasterVertex& a,
                const RasterVertex& b, const RasterVertex& c, BlendMode blend)
{
    if ((a.argb | b.argb | c.argb) >> 24 == 0) return; // invisible everywhere
    float ca[4], cb[4], cc[4];
    ColorOf(a.argb, ca);
    ColorOf(b.argb, cb);
    ColorOf(c.argb, cc);
    Planes<4> pl;
    if (!pl.Set(a, b, c, ca, cb, cc)) return;
    ScanRows(scan, clip,
             [&](int y, int x0, int x1)
             {
                 uint32_t* p = t.Row(y);
                 float v[4];
                 pl.At(x0, y, v);
                 for (int x = x0; x < x1; ++x)
                 {
                     Put(p + x, PackChannels(v), blend);
                     for (int k = 0; k < 4; ++k) v[k] += pl.dx[k];
                 }
             });
}

/// The texel under texel coordinates (u * width, v * height), edges clamped; 0xAARRGGBB. Nearest, as
/// SDL's software renderer samples textured triangles.
uint32_t SampleNearest(const Texture& tex, float tx, float ty)
{
    const int w = tex.width(), h = tex.height();
    int x = tx >= 0 ? int(std::min(tx, float(w - 1))) : 0, y = ty >= 0 ? int(std::min(ty, float(h - 1))) : 0;
    uint32_t texel; // bytes R, G, B, A
    std::memcpy(&texel, tex.pixels() + (size_t(y) * size_t(w) + size_t(x)) * 4, 4);
    return (texel & 0xFF00FF00u) | ((texel >> 16) & 0xFFu) | ((texel & 0xFFu) << 16);
}

/// Texel times vertex colour, per channel.
inline uint32_t Modulate(uint32_t texel, uint32_t argb)
{
    if (argb == 0xFFFFFFFFu) return texel;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= Div255(((texel >> shift) & 0xFFu) * ((argb >> shift) & 0xFFu)) << shift;
    return out;
}

void DrawTextured(const PixelTarget& t, const PixelRect& clip, const Scan& scan, const RasterVertex& a,
                  const RasterVertex& b, const RasterVertex& c, BlendMode blend, const Texture& tex)
{
    if (tex.width() <= 0 || tex.height() <= 0) return;
    if ((a.argb | b.argb | c.argb) >> 24 == 0) return;
    const float w = float(tex.width()), h = float(tex.height());
    const bool flat = a.argb == b.argb && b.argb == c.argb;
    float va[6] = {a.u * w, a.v * h}, vb[6] = {b.u * w, b.v * h}, vc[6] = {c.u * w, c.v * h};
    float ca[4], cb[4], cc[4];
    ColorOf(a.argb, ca);
    ColorOf(b.argb, cb);
    ColorOf(c.argb, cc);
    for (int k = 0; k < 4; ++k)
    {
        va[2 + k] = ca[k];
        vb[2 + k] = cb[k];
        vc[2 + k] = cc[k];
    }
    Planes<6> pl;
    if (!pl.Set(a, b, c, va, vb, vc)) return;
    ScanRows(scan, clip,
             [&](int y, int x0, int x1)
             {
                 uint32_t* p = t.Row(y);
                 float v[6];
                 pl.At(x0, y, v);
                 for (int x = x0; x < x1; ++x)
                 {
                     uint32_t tint = flat ? a.argb : PackChannels({v[2], v[3], v[4], v[5]});
                     Put(p + x, Modulate(SampleNearest(tex, v[0], v[1]), tint), blend);
                     for (int k = 0; k < 6; ++k) v[k] += pl.dx[k];
                 }
             });
}

} // namespace

// [SECTION] Triangles, rectangles and blits

PixelRect PixelRect::Intersect(const PixelRect& o) const
{
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

uint32_t BlendOver(uint32_t src, uint32_t a, uint32_t dst)
{
    a = std::min(a, 255u);
    return BlendPremultiplied(PremulRB(src, a), PremulAG(src, a), 255 - a, dst);
}

void FillRect(const PixelTarget& target, const PixelRect& r, uint32_t argb)
{
    PixelRect c = r.Intersect({0, 0, target.width, target.height});
    if (c.empty()) return;
    for (int y = c.y0; y < c.y1; ++y) std::fill(target.Row(y) + c.x0, target.Row(y) + c.x1, argb);
}

int DrawTriangles(const PixelTarget& target, const PixelRect& clipIn, const RasterVertex* vertices,
                  const uint32_t* indices, size_t indexCount, BlendMode blend, const Texture* texture)
{
    const PixelRect clip = clipIn.Intersect({0, 0, target.width, target.height});
    if (clip.empty()) return 0;
    // Triangles are set up a batch at a time, then drawn in order: set-ups do not wait on the rows of
    // the triangle before.
    constexpr int kBatch = 16;
    struct Item
    {
        const RasterVertex *a, *b, *c;
        Scan scan;
    };
    Item batch[kBatch];
    int drawn = 0;
    for (size_t i = 0; i + 2 < indexCount;)
    {
        int n = 0;
        for (; n < kBatch && i + 2 < indexCount; i += 3)
        {
            const RasterVertex& a = vertices[indices[i]];
            const RasterVertex& b = vertices[indices[i + 1]];
            const RasterVertex& c = vertices[indices[i + 2]];
            if (a.x == kBadSubPixel || b.x == kBadSubPixel || c.x == kBadSubPixel) continue;
            // Triangles wholly outside the clip (or another thread's rows) cost only this.
            if (FirstCentreAt(std::max({a.x, b.x, c.x})) <= clip.x0 ||
                FirstCentreAt(std::min({a.x, b.x, c.x})) >= clip.x1)
                continue;
            Item& it = batch[n];
            it.a = &a;
            it.b = &b;
            it.c = &c;
            n += SetUp(&a, &b, &c, clip, it.scan);
        }
        drawn += n;
        for (int k = 0; k < n; ++k)
        {
            const Item& it = batch[k];
            if (texture)
                DrawTextured(target, clip, it.scan, *it.a, *it.b, *it.c, blend, *texture);
            else if (it.a->argb == it.b->argb && it.b->argb == it.c->argb)
                DrawFlat(target, clip, it.scan, it.a->argb, blend);
            else
                DrawShaded(target, clip, it.scan, *it.a, *it.b, *it.c, blend);
        }
    }
    return drawn;
}

void BlitTexture(const PixelTarget& target, const PixelRect& clipIn, const Texture& tex, int x, int y)
{
    PixelRect r = PixelRect{x, y, x + tex.width(), y + tex.height()}.Intersect(clipIn).Intersect(
        {0, 0, target.width, target.height});
    if (r.empty()) return;
    const uint8_t* px = tex.pixels();
    for (int row = r.y0; row < r.y1; ++row)
    {
        const uint8_t* s = px + (size_t(row - y) * size_t(tex.width()) + size_t(r.x0 - x)) * 4;
        uint32_t* d = target.Row(row);
        int col = r.x0;
#if defined(__SSE2__)
        // Four texels at a time: clear ones skipped, opaque ones stored, the rest blended.
        for (; col + 4 <= r.x1; col += 4, s += 16)
        {
            __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            const __m128i alpha = _mm_srli_epi32(t, 24);
            const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128()));
            if (clear == 0xFFFF) continue;
            t = SwapRedBlue4(t);
            auto* q = reinterpret_cast<__m128i*>(d + col);
            const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255)));
            _mm_storeu_si128(q, opaque == 0xFFFF ? t : BlendOver4(t, _mm_loadu_si128(q)));
        }
#endif
        for (; col < r.x1; ++col, s += 4)
        {
            uint32_t texel; // bytes R, G, B, A
            std::memcpy(&texel, s, 4);
            uint32_t a = texel >> 24;
            if (a == 0) continue;
            uint32_t argb = (texel & 0xFF00FF00u) | ((texel >> 16) & 0xFFu) | ((texel & 0xFFu) << 16);
            d[col] = a == 255 ? argb : BlendOver(argb, a, d[col]);
        }
    }
}

} // namespace ke
