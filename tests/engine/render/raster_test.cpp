// Our rasteriser (raster.h) and the offscreen target built on it: coverage and the fill rule, shared
// edges, blending, clipping, textures, and agreement with SDL's software renderer on a whole frame.
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "engine/render/raster.h"
#include "engine/render/sdl_offscreen.h"
#include "engine/render/sdl_window.h"
#include "engine/render/trail_renderer.h"
#include "render_fixture.h"

namespace
{

using ke::RasterVertex;

/// A picture of its own for the low-level calls.
struct Canvas
{
    int w, h;
    std::vector<uint32_t> px;
    Canvas(int width, int height, uint32_t fill) : w(width), h(height), px(size_t(width * height), fill) {}
    ke::PixelTarget target() { return {px.data(), w, h, w}; }
    uint32_t at(int x, int y) const { return px[size_t(y * w + x)]; }
    int Count(uint32_t v) const { return int(std::count(px.begin(), px.end(), v)); }
};

RasterVertex V(float x, float y, uint32_t argb = 0xFFFFFFFFu, float u = 0, float v = 0)
{
    RasterVertex r;
    r.x = ke::ToSubPixel(x);
    r.y = ke::ToSubPixel(y);
    r.argb = argb;
    r.u = u;
    r.v = v;
    return r;
}

void Draw(Canvas& c, const std::vector<RasterVertex>& v, const std::vector<uint32_t>& idx,
          ke::BlendMode blend = ke::BlendMode::Normal, const ke::Texture* tex = nullptr,
          ke::PixelRect clip = {0, 0, 1 << 20, 1 << 20})
{
    ke::DrawTriangles(c.target(), clip, v.data(), idx.data(), idx.size(), blend, tex);
}

/// Columns x0..x1 and rows y0..y1 (inclusive) covered by `v` on a canvas, or all -1 when none.
ke::PixelRect Covered(const Canvas& c, uint32_t v)
{
    ke::PixelRect r{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (c.at(x, y) == v)
                r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y)};
    return r.x1 < 0 ? ke::PixelRect{-1, -1, -1, -1} : r;
}

} // namespace

// [SECTION] Coverage

TEST(Raster, PixelsAreCoveredWhenTheirCentreIsInsideWithATopLeftRule)
{
    struct Case
    {
        const char* name;
        float x0, y0, x1, y1; // an axis-aligned quad
        ke::PixelRect want;   // covered columns and rows, inclusive; -1: none
    };
    const Case cases[] = {
        {"whole pixels", 2, 2, 6, 5, {2, 2, 5, 4}},
        {"edges through centres: left and top in, right and bottom out",
         2.5f,
         2.5f,
         6.5f,
         5.5f,
         {2, 2, 5, 4}},
        {"sub-pixel edges", 2.6f, 2.4f, 6.4f, 5.6f, {3, 2, 5, 5}},
        {"narrower than a pixel between centres", 3.6f, 1, 4.4f, 6, {-1, -1, -1, -1}},
        {"narrower than a pixel over a centre", 3.4f, 1, 3.6f, 6, {3, 1, 3, 5}},
        {"cut by the picture", -5, -5, 3, 3, {0, 0, 2, 2}},
    };
    for (const Case& k : cases)
    {
        Canvas c(12, 10, 0);
        Draw(c, {V(k.x0, k.y0), V(k.x1, k.y0), V(k.x1, k.y1), V(k.x0, k.y1)}, {0, 1, 2, 0, 2, 3});
        ke::PixelRect got = Covered(c, 0xFFFFFFFFu);
        EXPECT_EQ(got.x0, k.want.x0) << k.name;
        EXPECT_EQ(got.y0, k.want.y0) << k.name;
        EXPECT_EQ(got.x1, k.want.x1) << k.name;
        EXPECT_EQ(got.y1, k.want.y1) << k.name;
        if (k.want.x0 >= 0)
        {
            EXPECT_EQ(c.Count(0xFFFFFFFFu), (k.want.x1 - k.want.x0 + 1) * (k.want.y1 - k.want.y0 + 1))
                << k.name;
        }
    }
}

TEST(Raster, DegenerateAndBadTrianglesDrawNothing)
{
    const float nan = std::nanf("");
    const std::vector<std::vector<RasterVertex>> cases = {
        {V(1, 1), V(9, 9), V(5, 5)},       // no area
        {V(1, 1), V(nan, 4), V(8, 8)},     // a corner that is not a number
        {V(1, 1), V(1, 1), V(1, 1)},       // a point
        {V(-40, 2), V(-10, 2), V(-20, 8)}, // beside the picture
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        Canvas c(10, 10, 0);
        Draw(c, cases[i], {0, 1, 2});
        EXPECT_EQ(c.Count(0), 100) << "case " << i;
    }
    // Far beyond the picture is clamped, not overflowed: the picture is simply covered.
    Canvas c(10, 10, 0);
    Draw(c, {V(-1e12f, -1e12f), V(1e12f, -1e12f), V(0, 1e12f)}, {0, 1, 2});
    EXPECT_EQ(c.Count(0xFFFFFFFFu), 100);
}

namespace
{

/// A convex polygon tessellated as a fan from its centre or as a zigzag strip (the way sprites are).
void Tessellate(const std::vector<ke::Vec2>& poly, ke::Vec2 centre, bool zigzag, uint32_t argb,
                std::vector<RasterVertex>& v, std::vector<uint32_t>& idx)
{
    uint32_t n = uint32_t(poly.size());
    for (ke::Vec2 p : poly) v.push_back(V(p.x, p.y, argb));
    if (!zigzag)
    {
        v.push_back(V(centre.x, centre.y, argb));
        for (uint32_t i = 0; i < n; ++i) idx.insert(idx.end(), {n, i, (i + 1) % n});
        return;
    }
    uint32_t l = 0, r = n - 1;
    for (bool left = true; l + 1 < r; left = !left)
    {
        if (left)
            idx.insert(idx.end(), {l, l + 1, r}), ++l;
        else
            idx.insert(idx.end(), {l, r - 1, r}), --r;
    }
}

/// True when the convex polygon (counter-clockwise on the page: y down) holds `p` with room `margin`.
bool Inside(const std::vector<ke::Vec2>& poly, ke::Vec2 p, float margin)
{
    for (size_t i = 0; i < poly.size(); ++i)
    {
        ke::Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        ke::Vec2 e = b - a;
        float d = ke::Cross(e, p - a) / e.Length();
        if (d < margin) return false;
    }
    return true;
}

} // namespace

TEST(Raster, SharedEdgesNeitherGapNorDoubleBlend)
{
    // A translucent shape over a contrasting background: a gap shows the background inside the shape,
    // a pixel drawn twice comes out darker than the rest.
    const uint32_t background = 0xFF1030C0u, ink = 0x80F0E020u;
    const uint32_t once = ke::BlendOver(ink, ink >> 24, background);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> frac(0, 1);
    for (int round = 0; round < 12; ++round)
    {
        const bool zigzag = round % 2 == 1, grid = round >= 8;
        Canvas c(96, 96, background);
        std::vector<RasterVertex> v;
        std::vector<uint32_t> idx;
        std::vector<ke::Vec2> outline;
        if (!grid)
        {
            // A disc of 40 px radius with a sub-pixel centre, 24..60 segments.
            ke::Vec2 centre{48 + frac(rng), 48 + frac(rng)};
            int n = 24 + round * 5;
            float turn = frac(rng);
            for (int i = 0; i < n; ++i)
            {
                float t = (float(i) + turn) * 6.2831853f / float(n);
                outline.push_back(centre + ke::Vec2{40 * std::cos(t), 40 * std::sin(t)});
            }
            Tessellate(outline, centre, zigzag, ink, v, idx);
        }
        else
        {
            // A 9 x 9 grid of cells over [8, 88]^2 whose inner corners are jittered by up to 3 px.
            for (int j = 0; j <= 9; ++j)
                for (int i = 0; i <= 9; ++i)
                {
                    bool inner = i > 0 && j > 0 && i < 9 && j < 9;
                    float jx = inner ? (frac(rng) - 0.5f) * 6 : 0, jy = inner ? (frac(rng) - 0.5f) * 6 : 0;
                    v.push_back(V(8 + float(i) * 80 / 9 + jx, 8 + float(j) * 80 / 9 + jy, ink));
                }
            for (uint32_t j = 0; j < 9; ++j)
                for (uint32_t i = 0; i < 9; ++i)
                {
                    uint32_t a = j * 10 + i, b = a + 1, d = a + 10, e = d + 1;
                    if ((i + j + uint32_t(round)) % 2)
                        idx.insert(idx.end(), {a, b, e, a, e, d});
                    else
                        idx.insert(idx.end(), {a, b, d, b, e, d});
                }
            outline = {{8, 8}, {88, 8}, {88, 88}, {8, 88}};
        }
        Draw(c, v, idx);
        int gaps = 0, doubles = 0, strays = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
            {
                ke::Vec2 centre{float(x) + 0.5f, float(y) + 0.5f};
                uint32_t p = c.at(x, y);
                if (p != once && p != background) ++doubles;
                if (Inside(outline, centre, 0.01f) && p != once) ++gaps;
                if (!Inside(outline, centre, -0.01f) && p != background) ++strays;
            }
        EXPECT_EQ(gaps, 0) << "round " << round;
        EXPECT_EQ(doubles, 0) << "round " << round;
        EXPECT_EQ(strays, 0) << "round " << round;
    }
}

// [SECTION] Colours, blending, clipping and textures

TEST(Raster, BlendingIsExactStraightAlpha)
{
    // The two-lanes-at-once arithmetic against the plain formula, alpha included.
    int worst = 0;
    for (uint32_t a = 0; a <= 255; ++a)
        for (uint32_t s = 0; s <= 255; s += 5)
            for (uint32_t d = 0; d <= 255; d += 3)
            {
                uint32_t src = a << 24 | s << 16 | (255 - s) << 8 | (s / 2);
                uint32_t dst = (255 - d / 2) << 24 | d << 16 | (d / 3) << 8 | (255 - d);
                uint32_t out = ke::BlendOver(src, a, dst);
                for (int shift : {0, 8, 16, 24})
                {
                    uint32_t sc = shift == 24 ? 255 : (src >> shift) & 255, dc = (dst >> shift) & 255;
                    int want = int(std::lround(double(sc * a + dc * (255 - a)) / 255.0));
                    worst = std::max(worst, std::abs(int((out >> shift) & 255) - want));
                }
            }
    EXPECT_EQ(worst, 0);
    EXPECT_EQ(ke::BlendOver(0x00FFFFFFu, 0, 0xFF102030u), 0xFF102030u);
    EXPECT_EQ(ke::BlendOver(0xFFABCDEFu, 255, 0x80102030u), 0xFFABCDEFu);

    // Blits blend each texel by its own alpha, four at a time or one by one, to the same results.
    std::mt19937 rng(3);
    std::vector<uint8_t> rgba(13 * 3 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
    {
        // Alpha: clear, opaque or partial, in runs of five texels.
        uint8_t a = (i / 20) % 3 == 0 ? 0 : (i / 20) % 3 == 1 ? 255 : uint8_t(rng() & 255);
        rgba[i] = i % 4 == 3 ? a : uint8_t(rng() & 255);
    }
    ke::Texture tex(13, 3, rgba);
    Canvas b(16, 4, 0);
    for (uint32_t& p : b.px) p = rng() | 0xFF000000u;
    const std::vector<uint32_t> before = b.px;
    ke::BlitTexture(b.target(), {0, 0, 16, 4}, tex, 2, 1);
    int mismatches = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 13; ++x)
        {
            const uint8_t* t = rgba.data() + (y * 13 + x) * 4;
            uint32_t argb = uint32_t(t[3]) << 24 | uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2];
            uint32_t want = ke::BlendOver(argb, t[3], before[size_t((y + 1) * 16 + x + 2)]);
            mismatches += b.at(x + 2, y + 1) != want;
        }
    EXPECT_EQ(mismatches, 0);

    // Additive: colour times alpha added and saturated; the target's alpha stays.
    Canvas c(8, 8, 0xFFA05040u);
    Draw(c, {V(0, 0, 0x80FF2040u), V(8, 0, 0x80FF2040u), V(0, 8, 0x80FF2040u)}, {0, 1, 2},
         ke::BlendMode::Additive);
    EXPECT_EQ(c.at(1, 1), 0xFFFF6060u); // 0xA0 + 128 saturates, 0x50 + 16, 0x40 + 32
}

TEST(Raster, VertexColoursInterpolateAndOpaqueSpansAreStored)
{
    // Red, green and blue corners: each pixel is the plane through them at its centre.
    Canvas c(64, 64, 0xFF000000u);
    const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu;
    Draw(c, {V(0, 0, red), V(64, 0, green), V(0, 64, blue)}, {0, 1, 2});
    int worst = 0;
    for (int y = 0; y < 64; y += 3)
        for (int x = 0; x + y < 62; x += 3)
        {
            float g = (float(x) + 0.5f) / 64, b = (float(y) + 0.5f) / 64, r = 1 - g - b;
            ke::Rgba8 p = ke::UnpackArgb(c.at(x, y));
            worst = std::max({worst, std::abs(p.r - int(std::lround(r * 255))),
                              std::abs(p.g - int(std::lround(g * 255))),
                              std::abs(p.b - int(std::lround(b * 255)))});
            EXPECT_EQ(p.a, 255);
        }
    EXPECT_LE(worst, 1);

    // Alpha fading across a triangle blends each pixel by its own alpha.
    Canvas f(64, 4, 0xFF000000u);
    Draw(f, {V(0, 0, 0xFFFFFFFFu), V(64, 0, 0x00FFFFFFu), V(64, 4, 0x00FFFFFFu), V(0, 4, 0xFFFFFFFFu)},
         {0, 1, 2, 0, 2, 3});
    EXPECT_NEAR(int(ke::UnpackArgb(f.at(0, 2)).r), 253, 1);
    EXPECT_NEAR(int(ke::UnpackArgb(f.at(32, 2)).r), 125, 1);
    EXPECT_NEAR(int(ke::UnpackArgb(f.at(63, 2)).r), 2, 1);
}

TEST(Raster, ClipRectanglesKeepEverythingInside)
{
    Canvas c(32, 32, 0);
    Draw(c, {V(-10, -10), V(50, -10), V(-10, 50)}, {0, 1, 2}, ke::BlendMode::Normal, nullptr, {4, 6, 20, 9});
    EXPECT_EQ(Covered(c, 0xFFFFFFFFu).x0, 4);
    EXPECT_EQ(Covered(c, 0xFFFFFFFFu).y0, 6);
    EXPECT_EQ(Covered(c, 0xFFFFFFFFu).x1, 19);
    EXPECT_EQ(Covered(c, 0xFFFFFFFFu).y1, 8);
    EXPECT_EQ(c.Count(0xFFFFFFFFu), 16 * 3);

    // Blits too; fully transparent texels leave the picture alone.
    std::vector<uint8_t> rgba(4 * 4 * 4, 0);
    for (int i = 0; i < 16; ++i)
        if (i % 2 == 0) rgba[size_t(i) * 4 + 0] = 255, rgba[size_t(i) * 4 + 3] = 255;
    ke::Texture tex(4, 4, rgba);
    Canvas b(8, 8, 0xFF000000u);
    ke::BlitTexture(b.target(), {0, 0, 5, 8}, tex, 2, 3);
    EXPECT_EQ(b.Count(0xFFFF0000u), 2 * 4); // texture columns 0 and 2 of columns 0..2 shown, 4 rows
}

TEST(Raster, TexturedTrianglesTakeTheNearestTexelAndTheVertexTint)
{
    // A 2 x 2 texture (red, green / blue, white) stretched over 40 x 40 pixels: 20 pixels a texel.
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    ke::Texture tex(2, 2, rgba);
    auto quad = [&](uint32_t tint)
    {
        Canvas c(40, 40, 0xFF000000u);
        Draw(c, {V(0, 0, tint, 0, 0), V(40, 0, tint, 1, 0), V(40, 40, tint, 1, 1), V(0, 40, tint, 0, 1)},
             {0, 1, 2, 0, 2, 3}, ke::BlendMode::Normal, &tex);
        return c;
    };
    Canvas c = quad(0xFFFFFFFFu);
    EXPECT_EQ(c.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(c.at(19, 19), 0xFFFF0000u);
    EXPECT_EQ(c.at(20, 19), 0xFF00FF00u);
    EXPECT_EQ(c.at(19, 20), 0xFF0000FFu);
    EXPECT_EQ(c.at(39, 39), 0xFFFFFFFFu); // the last texel gets its full share
    EXPECT_EQ(c.Count(0xFFFFFFFFu), 400);
    // Tinted half-transparent: texel x tint, then blended.
    Canvas t = quad(0x80FF8000u);
    EXPECT_EQ(t.at(36, 36), 0xFF804000u);
    // A texture coordinate that is not a number takes the first texel.
    Canvas n(8, 8, 0xFF000000u);
    const float nan = std::nanf("");
    Draw(n, {V(0, 0, 0xFFFFFFFFu, nan, nan), V(8, 0, 0xFFFFFFFFu, nan, 0), V(0, 8, 0xFFFFFFFFu, 0, nan)},
         {0, 1, 2}, ke::BlendMode::Normal, &tex);
    EXPECT_EQ(n.at(1, 1), 0xFFFF0000u);
}

// [SECTION] Whole frames against SDL's software renderer

namespace
{

/// A stick warrior with outlines, as the game's characters are drawn (boxes, circles, a mask, eyes).
ke::SpriteHandle Warrior(ke::Color body)
{
    auto box = [](ke::Vec2 c, ke::Vec2 size, ke::Color fill, float corner, float stroke)
    {
        ke::ShapeDef s;
        s.type = ke::ShapeType::Box;
        s.center = c;
        s.size = size;
        s.cornerRadius = corner;
        s.fill = fill;
        s.stroke = ke::Color::Hex(0x1E1B2E);
        s.strokeWidth = stroke;
        return s;
    };
    auto circle = [](ke::Vec2 c, float r, ke::Color fill, float stroke)
    {
        ke::ShapeDef s;
        s.type = ke::ShapeType::Circle;
        s.center = c;
        s.radius = r;
        s.fill = fill;
        s.stroke = ke::Color::Hex(0x1E1B2E);
        s.strokeWidth = stroke;
        return s;
    };
    const ke::Color skin = ke::Color::Hex(0xF2D0B5), legs = ke::Color::Hex(0x264653);
    ke::SpriteDef d;
    d.size = {90, 130};
    d.pivot = {0.5f, 0};
    d.shapes = {box({35, 18}, {14, 36}, legs, 0, 6),
                box({55, 18}, {14, 36}, legs, 0, 6),
                box({45, 50}, {36, 40}, body, 4, 6),
                box({20, 55}, {10, 30}, skin, 0, 4),
                box({70, 55}, {10, 30}, skin, 0, 4),
                circle({45, 95}, 30, skin, 6),
                box({45, 92}, {52, 14}, ke::Color::Hex(0x1E1B2E), 0, 0),
                circle({36, 93}, 4, ke::Color::White(), 0),
                circle({54, 93}, 4, ke::Color::White(), 0)};
    // A banner with a vertical gradient.
    ke::ShapeDef banner = box({45, 122}, {60, 14}, ke::Color::Hex(0xE63946), 3, 3);
    banner.fillTop = ke::Color::Hex(0xFFD166);
    d.shapes.push_back(banner);
    return kt::BuildSprite(d, "warrior");
}

/// Pixels of `list` drawn by SdlRasterizer with SDL's software renderer.
std::vector<uint32_t> DrawWithSdl(const ke::DrawList& list, ke::TextService& text, int w, int h)
{
    std::vector<uint32_t> out;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) return out;
    {
        ke::SdlRasterizer raster(r);
        raster.Draw(list, text, w, h);
    }
    for (int y = 0; y < h; ++y)
    {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + w);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return out;
}

std::vector<uint32_t> DrawOffscreen(const ke::DrawList& list, ke::TextService& text, int w, int h)
{
    ke::SdlOffscreenTarget target(w, h, 1);
    target.Draw(list, text);
    std::vector<uint32_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(ke::PackArgb(target.Pixel(x, y)));
    return out;
}

/// The same list with every vertex moved to a whole pixel: SDL's software renderer drops the fraction
/// of vertex positions, so only such a list can be compared pixel for pixel.
ke::DrawList Snapped(const ke::DrawList& src, ke::TextService& text)
{
    ke::DrawList out;
    for (const ke::DrawCmd& cmd : src.commands())
    {
        if (cmd.clip >= 0) out.PushClipRect(src.clipRects()[size_t(cmd.clip)], true);
        if (cmd.text >= 0)
        {
            const ke::TextRun& run = src.texts()[size_t(cmd.text)];
            out.AddText(text, run.style, run.text, run.topLeft, run.transform);
        }
        else if (cmd.solidRect)
        {
            out.AddSolidRect(src.BoundsOf(cmd),
                             ke::ToColor(src.vertices()[src.indices()[cmd.firstIndex]].color));
        }
        else
        {
            std::vector<ke::DrawVertex> v;
            std::vector<uint32_t> idx;
            for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i)
            {
                ke::DrawVertex dv = src.vertices()[src.indices()[i]];
                dv.pos = {std::round(dv.pos.x), std::round(dv.pos.y)};
                idx.push_back(uint32_t(v.size()));
                v.push_back(dv);
            }
            out.AddTriangles(v, idx, cmd.texture, cmd.blend);
        }
        if (cmd.clip >= 0) out.PopClipRect();
    }
    return out;
}

struct PictureDiff
{
    double mean = 0;     ///< mean absolute difference per colour channel
    double offShare = 0; ///< share of pixels with a colour channel more than 4 apart
    int opaqueOurs = 0;  ///< pixels of ours that are not fully opaque
};

PictureDiff Compare(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& sdl)
{
    PictureDiff d;
    if (ours.size() != sdl.size() || ours.empty()) return {1e9, 1, 0};
    uint64_t sum = 0, off = 0;
    for (size_t i = 0; i < ours.size(); ++i)
    {
        int worst = 0;
        for (int shift : {0, 8, 16})
        {
            int a = int((ours[i] >> shift) & 255), b = int((sdl[i] >> shift) & 255);
            sum += uint64_t(std::abs(a - b));
            worst = std::max(worst, std::abs(a - b));
        }
        off += worst > 4;
        d.opaqueOurs += (ours[i] >> 24) != 255;
    }
    d.mean = double(sum) / double(ours.size() * 3);
    d.offShare = double(off) / double(ours.size());
    return d;
}

class RasterFrame : public kt::RenderTest
{
protected:
    /// Warriors (outlined, turned, flipped, some translucent, gradient banners), a trail, and a canvas
    /// pass with outlined texts, a clipped translucent panel, shaded and additive triangles and a turned
    /// text.
    void MakeScene()
    {
        MakeCamera()->backgroundColor = ke::Color::Hex(0x2B2D42);
        ke::SpriteHandle red = Warrior(ke::Color::Hex(0x6A4C93)), blue = Warrior(ke::Color::Hex(0x2E86DE));
        for (int i = 0; i < 60; ++i)
        {
            float x = -4.3f + float(i % 10) * 0.95f, y = -8 + float(i / 10) * 2.6f;
            ke::SpriteRenderer* r =
                AddSprite("Warrior", {x + game().random.Range(-0.1f, 0.1f), y, 0}, i % 2 ? red : blue);
            r->transform()->SetLocalEulerAngles({0, 0, game().random.Range(-20.0f, 20.0f)});
            r->transform()->SetLocalScale({i % 3 ? 1.0f : -1.3f, i % 3 ? 1.0f : 1.3f, 1});
            if (i % 7 == 0) r->color = ke::Color(1, 1, 1, 0.55f);
            r->sortingOrder = i % 3;
        }
        ke::GameObject* hero = scene().CreateObject("Hero");
        auto* trail = hero->AddComponent<ke::TrailRenderer>();
        trail->time = 0.5f;
        trail->startWidth = 0.5f;
        trail->colorGradient = ke::Gradient(ke::Color::Hex(0xFFFFFF, 0.9f), ke::Color::Hex(0x48CAE4, 0));
        ke::CanvasPassDef ui;
        ui.draw = [](ke::CanvasDrawContext& ctx)
        {
            ke::TextStyle caption{ke::FontFace::Bold, 64, ke::Color::White(), 4};
            for (int i = 0; i < 6; ++i)
                ctx.list.AddText(ctx.text, caption, "LEVEL " + std::to_string(i + 1),
                                 {40, 1880 - float(i) * 110});
            ctx.list.PushClipRect({560, 1200, 480, 660});
            ctx.list.AddRoundRectFilled({520, 1150, 600, 760}, 48, ke::Color(0.1f, 0.1f, 0.2f, 0.6f));
            ctx.list.AddText(ctx.text, {ke::FontFace::Regular, 48, ke::Color::Hex(0xFFD166), 3}, "12500 GOLD",
                             {600, 1800});
            ctx.list.PopClipRect();
            ctx.list.AddText(ctx.text, caption, "BOSS", {0, 0},
                             ke::Affine2::Translate({700, 1060}) * ke::Affine2::Rotate(-18));
            const ke::DrawVertex shade[4] = {{{600, 1300}, {255, 80, 60, 255}, {}},
                                             {{1000, 1320}, {60, 255, 120, 200}, {}},
                                             {{980, 1600}, {40, 90, 255, 90}, {}},
                                             {{620, 1560}, {255, 255, 255, 255}, {}}};
            const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
            ctx.list.AddTriangles(shade, quad);
            for (int k = 0; k < 12; ++k)
            {
                ke::Vec2 c{150 + float(k) * 70, 700 + 40 * std::sin(float(k))};
                const ke::DrawVertex glow[3] = {{c + ke::Vec2{-60, -40}, {255, 140, 40, 160}, {}},
                                                {c + ke::Vec2{60, -40}, {255, 140, 40, 160}, {}},
                                                {c + ke::Vec2{0, 70}, {255, 230, 120, 220}, {}}};
                const uint32_t tri[3] = {0, 1, 2};
                ctx.list.AddTriangles(glow, tri, nullptr, ke::BlendMode::Additive);
            }
        };
        rs().AddCanvasPass(ui);
        for (int f = 0; f < 40; ++f)
        {
            float a = float(f) * 0.12f;
            hero->transform()->SetPosition({2.5f * std::cos(a), 2.5f * std::sin(a), -1});
            h.RunFrames(1);
        }
    }
};

} // namespace

TEST_F(RasterFrame, MatchesSdlsSoftwareRendererOnAWholeFrame)
{
    MakeScene();
    ke::TextService& text = game().Service<ke::TextService>();
    const ke::DrawList& list = rs().BuildFrame();
    ASSERT_GT(list.triangleCount(), 4000u);

    // On whole pixels (the logical size, one pixel per logical pixel) the two agree but for rounding:
    // SDL's blending comes out up to 3 below the exact value (4 through two layers), and its edges
    // break ties on pixel centres its own way.
    ke::DrawList snapped = Snapped(list, text);
    PictureDiff whole =
        Compare(DrawOffscreen(snapped, text, 1080, 1920), DrawWithSdl(snapped, text, 1080, 1920));
    EXPECT_LT(whole.mean, 0.6) << "share off by more than 4: " << whole.offShare;
    EXPECT_LT(whole.offShare, 0.002) << "mean " << whole.mean;
    EXPECT_EQ(whole.opaqueOurs, 0);

    // At the screenshot size the vertices keep their fraction in ours while SDL drops it, so edges
    // move by up to a pixel; the pictures are otherwise the same.
    PictureDiff half = Compare(DrawOffscreen(list, text, 540, 960), DrawWithSdl(list, text, 540, 960));
    EXPECT_LT(half.mean, 5.0) << "share off by more than 4: " << half.offShare;
    EXPECT_EQ(half.opaqueOurs, 0);
}

TEST_F(RasterFrame, ASoftwareWindowShowsOurRasterisersPicture)
{
    // SDL's dummy video driver gives only the software renderer: the window draws with our rasteriser
    // into its frame texture, so it shows what an offscreen picture of its size shows, and what SDL's
    // own software path would draw within the same tolerance as above.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    MakeScene();
    ke::TextService& text = game().Service<ke::TextService>();
    const ke::DrawList& list = rs().BuildFrame();
    struct Size
    {
        int w, h;
    };
    for (Size size : {Size{1080, 1920}, Size{600, 960}})
    {
        std::string err;
        ke::WindowOptions opt;
        opt.width = size.w;
        opt.height = size.h;
        opt.vsync = false;
        auto window = ke::SdlWindow::Create(opt, err);
        ASSERT_TRUE(window) << err;
        ASSERT_FALSE(window->accelerated());
        window->Draw(list, text);
        EXPECT_GT(window->stats().triangles, 4000);
        EXPECT_EQ(window->ReadPixels(), DrawOffscreen(list, text, size.w, size.h)) << size.w;
        if (size.w == 1080)
        {
            ke::DrawList snapped = Snapped(list, text);
            window->Draw(snapped, text);
            PictureDiff d = Compare(window->ReadPixels(), DrawWithSdl(snapped, text, 1080, 1920));
            EXPECT_LT(d.mean, 0.6) << "share off by more than 4: " << d.offShare;
            EXPECT_LT(d.offShare, 0.002) << "mean " << d.mean;
        }
    }
    unsetenv("SDL_VIDEODRIVER");
}

TEST_F(RasterFrame, OffscreenDiscsShowNoSeams)
{
    // Translucent discs of the draw list (fans of many triangles) over a contrasting background, at
    // sub-pixel centres: inside, every pixel is the background blended once.
    MakeCamera()->backgroundColor = ke::Color::Hex(0x1030C0);
    ke::CanvasPassDef pass;
    pass.draw = [](ke::CanvasDrawContext& ctx)
    {
        for (int i = 0; i < 6; ++i)
            ctx.list.AddCircleFilled({180 + float(i) * 143.37f, 960.41f + float(i) * 7.7f},
                                     60 + float(i) * 3.3f, ke::Color(1, 0.9f, 0.1f, 0.5f), 12 + i * 9);
    };
    rs().AddCanvasPass(pass);
    h.RunFrames(1);
    ke::SdlOffscreenTarget target(1080, 1920, 1);
    target.Draw(rs().BuildFrame(), game().Service<ke::TextService>());
    const ke::Rgba8 background = target.PixelAtLogical({20, 20});
    const ke::Rgba8 once =
        ke::UnpackArgb(ke::BlendOver(ke::PackArgb({255, 230, 26, 255}), 128, ke::PackArgb(background)));
    int bad = 0;
    for (int i = 0; i < 6; ++i)
    {
        ke::Vec2 c{180 + float(i) * 143.37f, 960.41f + float(i) * 7.7f};
        float r = (60 + float(i) * 3.3f) * 0.9f; // inside every chord
        for (float y = -r; y <= r; y += 1)
            for (float x = -r; x <= r; x += 1)
                if (x * x + y * y < r * r) bad += !(target.PixelAtLogical(c + ke::Vec2{x, y}) == once);
    }
    EXPECT_EQ(bad, 0);
}

TEST_F(RasterFrame, RunsIndexingPastTheVerticesAreSkippedWithAnError)
{
    ke::DrawList list;
    list.AddSolidRect({0, 0, 1080, 1920}, ke::Color::Hex(0x102030));
    ke::DrawVertex* v;
    uint32_t* idx;
    uint32_t base = list.Reserve(3, 3, v, idx);
    v[0] = {{100, 100}, {255, 0, 0, 255}, {}};
    v[1] = {{500, 100}, {255, 0, 0, 255}, {}};
    v[2] = {{100, 500}, {255, 0, 0, 255}, {}};
    idx[0] = base;
    idx[1] = base + 1;
    idx[2] = base + 7; // past the end
    list.PushClipRect({0, 0, 1080, 1920});
    list.AddRectFilled({600, 600, 200, 200}, ke::Color::White());
    list.PopClipRect();
    ke::SdlOffscreenTarget target(540, 960, 1);
    for (int i = 0; i < 2; ++i) target.Draw(list, game().Service<ke::TextService>());
    EXPECT_EQ(target.PixelAtLogical({150, 150}), (ke::Rgba8{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(target.PixelAtLogical({700, 700}), (ke::Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(h.log().Count("indexes past the frame's vertices"), 1u);
}
