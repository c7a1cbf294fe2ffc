// Raster: our software rasteriser for 32-bit ARGB pictures (the offscreen target).
//
// Triangles are scan-converted row by row with vertex positions in 1/256 pixel. A pixel is covered when
// its centre is inside; a centre exactly on an edge belongs to the triangle on its right (left edges
// are in, right edges out) and one exactly on a horizontal edge to the triangle below (top edges in,
// bottom edges out). Each edge's crossing of a row is computed from the edge alone, the same way for
// both triangles that share it, so a tessellated shape has no gaps and no pixel drawn twice, and a
// picture does not depend on how its rows are split between threads.
//
// Colours are straight alpha. A triangle whose three vertex colours are equal fills its spans with one
// colour (opaque spans are plain stores); otherwise colours are interpolated per pixel. Blending is
// exact to the rounding: out = (src * a + dst * (255 - a)) / 255, and the target's alpha becomes
// a + dstA * (1 - a), so an opaque picture stays opaque. Textured triangles take the nearest texel and are
// tinted by the vertex colour.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/render/draw_list.h"

namespace ke
{

/// Pixels past the end of each row that a target may lend the rasteriser: with them, short spans are
/// filled with whole 4-pixel stores, the pixels past a span read and written back unchanged.
constexpr int kRowSlack = 8;

/// A picture of 0xAARRGGBB pixels, rows from the top; `stride` is the row pitch in pixels (at least
/// `width + kRowSlack` for the fastest fills).
struct PixelTarget
{
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    uint32_t* Row(int y) const { return pixels + ptrdiff_t(y) * stride; }
};

/// Pixel rectangle [x0, x1) x [y0, y1).
struct PixelRect
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect Intersect(const PixelRect& o) const;
};

/// Bits of sub-pixel precision of vertex positions.
constexpr int kSubPixelBits = 8;
/// Marks a vertex whose position was not a finite number; triangles using it are not drawn.
constexpr int32_t kBadSubPixel = INT32_MIN;

/// A vertex in target pixels: position in 1/256 pixel (ToSubPixel), colour 0xAARRGGBB, texture
/// coordinate (0..1, v down).
struct RasterVertex
{
    int32_t x = 0, y = 0;
    uint32_t argb = 0xFFFFFFFFu;
    float u = 0, v = 0;
};

/// A target pixel coordinate in 1/256 pixel, clamped to +-2^20 pixels; kBadSubPixel for NaN.
inline int32_t ToSubPixel(float pixels)
{
    if (pixels != pixels) return kBadSubPixel;
    constexpr float kMax = float(1 << 20);
    float v = std::clamp(pixels, -kMax, kMax) * float(1 << kSubPixelBits);
    return int32_t(v + (v >= 0 ? 0.5f : -0.5f));
}

inline uint32_t PackArgb(Rgba8 c)
{
    return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}
inline Rgba8 UnpackArgb(uint32_t p)
{
    return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
}

/// Straight-alpha `src` with alpha `a` (0..255) over `dst`, rounded exactly; alpha becomes a + dstA(1-a).
uint32_t BlendOver(uint32_t src, uint32_t a, uint32_t dst);

/// Fills `r` (cut to the target) with `argb`, no blending.
void FillRect(const PixelTarget& target, const PixelRect& r, uint32_t argb);

/// Draws the triangles `indices[0..indexCount)` of `vertices` inside `clip` (cut to the target) with
/// `blend`, textured by `texture` when given. Returns the triangles that reached the clip's rows.
int DrawTriangles(const PixelTarget& target, const PixelRect& clip, const RasterVertex* vertices,
                  const uint32_t* indices, size_t indexCount, BlendMode blend,
                  const Texture* texture = nullptr);

/// Copies `texture` with its top-left corner at pixel (x, y), alpha-blended, inside `clip`.
void BlitTexture(const PixelTarget& target, const PixelRect& clip, const Texture& texture, int x, int y);

} // namespace ke
