/*
 * Draws a DrawList into a pixel buffer on the CPU, one band of rows at a time. Begin does the work
 * common to all bands: it converts vertices and clips to picture space and marks which commands
 * have valid indices. DrawRows then clears its band and replays the commands in list order,
 * clipped to that band. It only reads the prepared state, which is why bands can run in parallel,
 * but it adds to stats without a lock, so parallel calls need a RasterStats each. End may run only
 * after every band is done.
 */
#include "engine/render/soft_rasterizer.h"

#include <cmath>

#include "engine/core/log.h"

namespace ke
{

namespace
{

/// A float pixel coordinate as an int, kept far from overflow.
int ClampToInt(float v)
{
    // Clamping lets NaN through, and converting NaN to int is undefined, so it becomes 0. The
    // limit of 1e7 leaves room to add a texture's size to the result.
    return std::isnan(v) ? 0 : int(std::clamp(v, -1e7f, 1e7f));
}

} // namespace

void SoftRasterizer::Begin(const DrawList& list, const std::vector<TexturePtr>& texts, int width, int height)
{
    list_ = &list;
    texts_ = &texts;
    width_ = width;
    height_ = height;
    box_ = Letterbox::Fit(float(width), float(height));
    const auto& src = list.vertices();
    vertices_.resize(src.size());
    const float ox = box_.offset.x, oy = box_.offset.y, k = box_.scale; // not reloaded per vertex
    for (size_t i = 0; i < src.size(); ++i)
    {
        const DrawVertex& s = src[i];
        RasterVertex& v = vertices_[i];
        v.x = ToSubPixel(ox + s.pos.x * k);
        // Logical y grows upwards and picture rows grow downwards, so a vertex at kLogicalHeight
        // lands on the letterbox's top edge.
        v.y = ToSubPixel(oy + (kLogicalHeight - s.pos.y) * k);
        // One bad coordinate marks both, so the vertex can be recognised from either.
        if (v.x == kBadSubPixel || v.y == kBadSubPixel) v.x = v.y = kBadSubPixel;
        v.argb = PackArgb(s.color);
        v.u = s.uv.x;
        v.v = s.uv.y;
    }
    // ClipOf reads list_, box_, width_ and height_, so these must be set by now.
    screen_ = ClipOf(-1);
    clips_.clear();
    for (size_t i = 0; i < list.clipRects().size(); ++i) clips_.push_back(ClipOf(int(i)));
    // Geometry written in place (DrawList::Reserve) could index past the vertices: such a run is not
    // drawn rather than read out of bounds.
    const auto& cmds = list.commands();
    const auto& idx = list.indices();
    drawable_.assign(cmds.size(), 1);
    for (size_t c = 0; c < cmds.size(); ++c)
    {
        const DrawCmd& cmd = cmds[c];
        // Text commands stay drawable here; DrawText checks their text index itself.
        if (cmd.text >= 0) continue;
        // Widened to size_t because the sum of two 32-bit values could wrap to a small number and
        // pass the check.
        bool ok = size_t(cmd.firstIndex) + cmd.indexCount <= idx.size();
        for (uint32_t i = cmd.firstIndex; ok && i < cmd.firstIndex + cmd.indexCount; ++i)
            ok = idx[i] < src.size();
        // DrawRows takes a solid rectangle's colour from its first index, so there must be one.
        ok = ok && !(cmd.solidRect && cmd.indexCount == 0);
        drawable_[c] = ok;
        // warned_ is not reset by Begin or End, so a rasteriser logs this once and not on each
        // frame.
        if (!ok && !warned_)
            LogError("offscreen: a draw command indexes past the frame's vertices (not drawn)");
        warned_ = warned_ || !ok;
    }
}

void SoftRasterizer::End()
{
    list_ = nullptr;
    texts_ = nullptr;
}

// At scale 1 and no offset, x from 0.4 to 2.6 gives pixels 0 to 2, whose centres all lie inside.
// Rectangles sharing an edge round it alike, so they neither overlap nor leave a gap.
PixelRect SoftRasterizer::ToOutput(const Rect& r) const
{
    // Edges rounded the way triangle edges are: a pixel is in when its centre is.
    return {ClampToInt(std::round(box_.offset.x + r.x * box_.scale)),
            ClampToInt(std::round(box_.offset.y + (kLogicalHeight - r.yMax()) * box_.scale)),
            ClampToInt(std::round(box_.offset.x + r.xMax() * box_.scale)),
            ClampToInt(std::round(box_.offset.y + (kLogicalHeight - r.y) * box_.scale))};
}

// A negative index means the whole logical screen. Unlike ToOutput, this keeps partly covered
// pixels: at scale 1, x from 0.6 to 2.4 gives 0 to 3 here but 1 to 2 there.
PixelRect SoftRasterizer::ClipOf(int clip) const
{
    const Rect screen{0, 0, kLogicalWidth, kLogicalHeight};
    Rect r = clip >= 0 ? list_->clipRects()[size_t(clip)].Intersect(screen) : screen;
    // Rounded outwards, then kept on the picture.
    PixelRect p{ClampToInt(std::floor(box_.offset.x + r.x * box_.scale)),
                ClampToInt(std::floor(box_.offset.y + (kLogicalHeight - r.yMax()) * box_.scale)),
                ClampToInt(std::ceil(box_.offset.x + r.xMax() * box_.scale)),
                ClampToInt(std::ceil(box_.offset.y + (kLogicalHeight - r.y) * box_.scale))};
    return p.Intersect({0, 0, width_, height_});
}

void SoftRasterizer::Clear(const PixelTarget& target, const PixelRect& band) const
{
    const uint32_t black = 0xFF000000u;
    // A first command that fills the whole screen (a camera's clear) leaves only the bars to clear.
    const auto& cmds = list_->commands();
    bool covered = false;
    if (!cmds.empty() && cmds[0].solidRect && cmds[0].clip < 0 && drawable_[0])
    {
        Rect b = list_->BoundsOf(cmds[0]);
        covered = b.Contains({0, 0}) && b.Contains({kLogicalWidth, kLogicalHeight});
    }
    if (!covered)
    {
        FillRect(target, band, black);
        return;
    }
    // The same rounding as the solid fill in DrawRows, so bars and fill meet without an uncleared
    // row between them. The side bars span only s.y0 to s.y1, since the top and bottom ones take
    // the corners.
    PixelRect s = ToOutput({0, 0, kLogicalWidth, kLogicalHeight});
    const PixelRect bars[4] = {
        {0, 0, width_, s.y0}, {0, s.y1, width_, height_}, {0, s.y0, s.x0, s.y1}, {s.x1, s.y0, width_, s.y1}};
    for (const PixelRect& b : bars) FillRect(target, b.Intersect(band), black);
}

void SoftRasterizer::DrawText(const PixelTarget& target, const PixelRect& clip, const DrawCmd& cmd,
                              RasterStats& stats) const
{
    if (size_t(cmd.text) >= texts_->size() || !(*texts_)[size_t(cmd.text)]) return;
    const Texture& tex = *(*texts_)[size_t(cmd.text)];
    const TextRun& run = list_->texts()[size_t(cmd.text)];
    const Affine2& m = run.transform;
    const Vec2 tl = run.topLeft, sz = run.size;
    auto out = [this](Vec2 p) { return box_.LogicalToWindow(p); };
    // Holds when the transform has no rotation, skew or mirroring; other runs are drawn as a
    // textured quad below.
    if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0)
    {
        // The run was rasterised at this picture's scale: copy it pixel for pixel, its top-left corner
        // on the nearest pixel.
        Vec2 a = out(m.Apply(tl));
        int x = ClampToInt(std::round(a.x)), y = ClampToInt(std::round(a.y));
        if (PixelRect{x, y, x + tex.width(), y + tex.height()}.Intersect(clip).empty()) return;
        ++stats.texts;
        BlitTexture(target, clip, tex, x, y);
        return;
    }
    // Clockwise from the top left. Logical y points up, so the lower corners subtract the height
    // while their v is 1.
    const Vec2 corners[4] = {tl, {tl.x + sz.x, tl.y}, {tl.x + sz.x, tl.y - sz.y}, {tl.x, tl.y - sz.y}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    RasterVertex q[4];
    for (int i = 0; i < 4; ++i)
    {
        Vec2 p = out(m.Apply(corners[i]));
        q[i].x = ToSubPixel(p.x);
        q[i].y = ToSubPixel(p.y);
        // A quad with a corner outside the sub-pixel range is dropped whole.
        if (q[i].x == kBadSubPixel || q[i].y == kBadSubPixel) return;
        q[i].u = uv[i].x;
        q[i].v = uv[i].y;
    }
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    if (DrawTriangles(target, clip, q, idx, 6, BlendMode::Normal, &tex) > 0) ++stats.texts;
}

void SoftRasterizer::DrawRows(const PixelTarget& target, int top, int bottom, RasterStats& stats) const
{
    if (!list_) return;
    const PixelRect band = PixelRect{0, top, width_, bottom}.Intersect({0, 0, target.width, target.height});
    if (band.empty()) return;
    Clear(target, band);
    const auto& indices = list_->indices();
    const auto& cmds = list_->commands();
    for (size_t ci = 0; ci < cmds.size(); ++ci)
    {
        const DrawCmd& cmd = cmds[ci];
        if (!drawable_[ci]) continue;
        // An index outside the list falls back to the screen's clip.
        const PixelRect& cmdClip =
            cmd.clip >= 0 && size_t(cmd.clip) < clips_.size() ? clips_[size_t(cmd.clip)] : screen_;
        // Cutting each clip to the band keeps a call off rows that another thread may be writing.
        const PixelRect clip = cmdClip.Intersect(band);
        if (clip.empty()) continue;
        if (cmd.text >= 0)
        {
            DrawText(target, clip, cmd, stats);
        }
        else if (cmd.solidRect)
        {
            // The alpha is forced to 255, so the fill hides what was there; Clear counts on this
            // when it skips the picture area.
            const Rgba8 c = list_->vertices()[indices[cmd.firstIndex]].color;
            FillRect(target, ToOutput(list_->BoundsOf(cmd)).Intersect(clip), PackArgb({c.r, c.g, c.b, 255}));
        }
        else if (cmd.indexCount > 0)
        {
            // Indices count from the start of the frame's vertices, so the whole array is passed
            // and only the index pointer is offset.
            int n = DrawTriangles(target, clip, vertices_.data(), indices.data() + cmd.firstIndex,
                                  cmd.indexCount, cmd.blend, cmd.texture);
            if (n > 0) ++stats.geometryCalls;
            stats.triangles += n;
        }
    }
}

} // namespace ke
