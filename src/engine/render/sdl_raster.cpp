/*
 * Draws a DrawList through an SDL renderer, fitting the logical screen into the output with black
 * bars around it. Draw rasterises the texts, clears, converts all vertices to output pixels once,
 * then walks the commands in order, setting the clip and sending each to the text, rectangle or
 * triangle path. Textures are uploaded on first use and kept by id, stamped with the frame that
 * last used them, so that idle ones can be dropped at the end of a frame. The helpers depend on
 * the letterbox, clip and converted positions that Draw sets up first.
 */
#include "engine/render/sdl_raster.h"

#include <SDL2/SDL.h>

#include <climits>

#include "engine/render/text.h"

namespace ke
{

// FlushRun hands vertex colours to SDL through a pointer cast, which needs equal sizes.
static_assert(sizeof(Rgba8) == sizeof(SDL_Color), "Rgba8 must match SDL_Color");

// The smaller of the two ratios makes the whole logical screen fit, and the rest is shared equally
// between opposite sides. An output twice as wide and three times as high as the logical screen
// gets scale 2, with bars of half the logical height above and below. The lower limit keeps the
// scale positive for an output of zero size.
Letterbox Letterbox::Fit(float w, float h)
{
    Letterbox l;
    l.windowWidth = w;
    l.windowHeight = h;
    l.scale = std::max(1e-6f, std::min(w / kLogicalWidth, h / kLogicalHeight));
    l.offset = {(w - kLogicalWidth * l.scale) * 0.5f, (h - kLogicalHeight * l.scale) * 0.5f};
    return l;
}

SdlRasterizer::SdlRasterizer(SDL_Renderer* renderer) : renderer_(renderer)
{
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRasterizer::~SdlRasterizer()
{
    // SDL frees a renderer's textures along with it, so the renderer must outlive this object.
    for (auto& [_, u] : textures_) SDL_DestroyTexture(u.texture);
}

// [SECTION] Helpers

SDL_Texture* SdlRasterizer::Upload(const Texture& t)
{
    // A hit goes by id alone: pixels changed under the same id are not uploaded again while the
    // entry lives. The stamp keeps the entry from being dropped at the end of Draw.
    if (auto it = textures_.find(t.id()); it != textures_.end())
    {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, t.pixels(), t.width() * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    textures_[t.id()] = {tex, frame_};
    ++stats_.textureUploads;
    return tex;
}

// Rounds each edge on its own and takes the size from the difference, so rectangles sharing an
// edge meet without a gap or overlap. Edges at 10.4 and 20.6 become 10 and 21, a width of 11. The
// top row comes from yMax because output y runs down.
SDL_Rect SdlRasterizer::ToOutput(const Rect& r) const
{
    // Pixel edges rounded the way triangle edges are: a pixel is in when its centre is.
    int x0 = int(std::lround(box_.offset.x + r.x * box_.scale));
    int x1 = int(std::lround(box_.offset.x + r.xMax() * box_.scale));
    int y0 = int(std::lround(box_.offset.y + (kLogicalHeight - r.yMax()) * box_.scale));
    int y1 = int(std::lround(box_.offset.y + (kLogicalHeight - r.y) * box_.scale));
    return {x0, y0, x1 - x0, y1 - y0};
}

void SdlRasterizer::ApplyClip(const DrawList& list, int clip)
{
    if (clip == currentClip_) return;
    currentClip_ = clip;
    // A negative clip stands for the whole logical screen, and a real one is cut to it, so drawing
    // stays off the bars apart from the outward rounding.
    Rect r = clip >= 0 ? list.clipRects()[size_t(clip)].Intersect({0, 0, kLogicalWidth, kLogicalHeight})
                       : Rect{0, 0, kLogicalWidth, kLogicalHeight};
    // Logical (y up) to output pixels (y down), rounded outwards.
    float x0 = box_.offset.x + r.x * box_.scale, x1 = box_.offset.x + r.xMax() * box_.scale;
    float y0 = box_.offset.y + (kLogicalHeight - r.yMax()) * box_.scale;
    float y1 = box_.offset.y + (kLogicalHeight - r.y) * box_.scale;
    SDL_Rect sr{int(std::floor(x0)), int(std::floor(y0)), 0, 0};
    // Measured from the rounded left edge: 10.4 to 20.2 gives 10 to 21, a width of 11. An empty
    // intersection ends as zero, not as a negative size.
    sr.w = std::max(0, int(std::ceil(x1)) - sr.x);
    sr.h = std::max(0, int(std::ceil(y1)) - sr.y);
    SDL_RenderSetClipRect(renderer_, &sr);
}

static SDL_BlendMode ToSdl(BlendMode b, bool blended)
{
    if (b == BlendMode::Additive) return SDL_BLENDMODE_ADD;
    return blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
}

// Draws triangles whose indices count from the start of the list's vertex array, so xy_ must
// already hold every vertex. A null texture draws plain vertex colours; a texture that can't be
// uploaded drops the run.
void SdlRasterizer::FlushRun(const DrawList& list, const uint32_t* indices, size_t count, const Texture* tex,
                             bool blended, BlendMode mode)
{
    if (count == 0) return;
    SDL_Texture* st = tex ? Upload(*tex) : nullptr;
    if (tex && !st) return;
    SDL_BlendMode bm = ToSdl(mode, blended);
    // SDL takes the blend mode of geometry from the texture when there is one, else from the
    // renderer. It is set on every run because a cached texture keeps the mode of its last use.
    if (st)
        SDL_SetTextureBlendMode(st, bm);
    else
        SDL_SetRenderDrawBlendMode(renderer_, bm);
    const DrawVertex* v = list.vertices().data();
    // Positions come from the converted array, colours and texture coordinates straight from the
    // vertices, each with its own stride. The last argument is the size of one index in bytes.
    SDL_RenderGeometryRaw(renderer_, st, xy_.data(), int(sizeof(float) * 2),
                          reinterpret_cast<const SDL_Color*>(&v->color), int(sizeof(DrawVertex)), &v->uv.x,
                          int(sizeof(DrawVertex)), int(list.vertices().size()), indices, int(count), 4);
    ++stats_.geometryCalls;
    stats_.triangles += int(count / 3);
}

void SdlRasterizer::ClearBars(int width, int height)
{
    // Same rounding as FillRect, so the bars meet a full-screen clear exactly. Top and bottom bars
    // span the full width, and the side bars fill just the rows between. The fill uses the draw
    // colour, blend mode and clip that Draw has set.
    SDL_Rect screen = ToOutput({0, 0, kLogicalWidth, kLogicalHeight});
    SDL_Rect bars[4] = {{0, 0, width, screen.y},
                        {0, screen.y + screen.h, width, height - screen.y - screen.h},
                        {0, screen.y, screen.x, screen.h},
                        {screen.x + screen.w, screen.y, width - screen.x - screen.w, screen.h}};
    for (const SDL_Rect& b : bars)
        if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer_, &b);
}

void SdlRasterizer::FillRect(const DrawList& list, const DrawCmd& cmd)
{
    // The first vertex gives the colour of the whole rectangle. Alpha is forced to 255 and
    // blending is off, so what was there is replaced.
    const DrawVertex& v = list.vertices()[list.indices()[cmd.firstIndex]];
    SDL_Rect r = ToOutput(list.BoundsOf(cmd));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, v.color.r, v.color.g, v.color.b, 255);
    SDL_RenderFillRect(renderer_, &r);
}

// [SECTION] Text

std::vector<TexturePtr> SdlRasterizer::ResolveTexts(const DrawList& list, TextService& text, int width,
                                                    int height)
{
    // Rasterises at the final size in output pixels: the letterbox scale times the run's own. The
    // result keeps the order of list.texts(), with null entries left in place, so a command's text
    // index fits both.
    Letterbox box = Letterbox::Fit(float(width), float(height));
    std::vector<TexturePtr> out;
    out.reserve(list.texts().size());
    for (const TextRun& run : list.texts())
        out.push_back(text.Rasterize(run.style, run.text, box.scale * run.transform.UniformScale()));
    return out;
}

void SdlRasterizer::DrawText(const DrawList& list, const DrawCmd& cmd, const std::vector<TexturePtr>& texts)
{
    // A run without a texture is skipped, and the rest of the frame still draws.
    if (size_t(cmd.text) >= texts.size() || !texts[size_t(cmd.text)]) return;
    const TextRun& run = list.texts()[size_t(cmd.text)];
    const Affine2& m = run.transform;
    Vec2 tl = run.topLeft, sz = run.size;
    SDL_Texture* st = Upload(*texts[size_t(cmd.text)]);
    if (!st) return;
    SDL_SetTextureBlendMode(st, SDL_BLENDMODE_BLEND);
    auto out = [this](Vec2 p) {
        return SDL_FPoint{box_.offset.x + p.x * box_.scale,
                          box_.offset.y + (kLogicalHeight - p.y) * box_.scale};
    };
    ++stats_.texts;
    // True when the run is neither turned nor mirrored. The copy then takes its size from the
    // texture, not from the run.
    if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0)
    {
        // The run was rasterised at this output's scale: copy it pixel for pixel (a plain blit, no
        // resampling), its top-left corner on the nearest pixel.
        const Texture& t = *texts[size_t(cmd.text)];
        SDL_FPoint a = out(m.Apply(tl));
        SDL_Rect dst{int(std::lround(a.x)), int(std::lround(a.y)), t.width(), t.height()};
        SDL_RenderCopy(renderer_, st, nullptr, &dst);
        return;
    }
    SDL_Vertex q[4];
    // Corners go clockwise from the top left. Logical y runs up while texture v runs down, so the
    // bottom corners subtract the height and take v = 1.
    const Vec2 corners[4] = {tl, {tl.x + sz.x, tl.y}, {tl.x + sz.x, tl.y - sz.y}, {tl.x, tl.y - sz.y}};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) q[i] = {out(m.Apply(corners[i])), {255, 255, 255, 255}, uv[i]};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, st, q, 4, idx, 6);
}

// [SECTION] Triangles

void SdlRasterizer::DrawTriangles(const DrawList& list, const DrawCmd& cmd)
{
    const uint32_t* idx = list.indices().data();
    size_t first = cmd.firstIndex, end = size_t(cmd.firstIndex) + cmd.indexCount;
    // Splitting pays off just for untextured, normally blended triangles on a software renderer;
    // other commands go out as one blended run.
    bool split = software_ && !cmd.texture && cmd.blend == BlendMode::Normal;
    if (!split)
    {
        FlushRun(list, idx + first, end - first, cmd.texture, true, cmd.blend);
        return;
    }
    // Runs of the same opacity: on a software renderer blending costs a temporary surface per
    // triangle, so opaque runs go without it.
    const auto& verts = list.vertices();
    runIdx_.clear();
    bool runBlended = false;
    // Stops before an incomplete last triangle: of 7 indices, 6 are used.
    for (size_t i = first; i + 2 < end; i += 3)
    {
        uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
        bool blended = verts[a].color.a < 255 || verts[b].color.a < 255 || verts[c].color.a < 255;
        // Flushing whenever the opacity changes keeps the drawing order, which overlapping
        // triangles need. Two opaque triangles, a see-through one and another opaque one make
        // three runs.
        if (blended != runBlended && !runIdx_.empty())
        {
            FlushRun(list, runIdx_.data(), runIdx_.size(), cmd.texture, runBlended, cmd.blend);
            runIdx_.clear();
        }
        runBlended = blended;
        runIdx_.insert(runIdx_.end(), {a, b, c});
    }
    FlushRun(list, runIdx_.data(), runIdx_.size(), cmd.texture, runBlended, cmd.blend);
}

// [SECTION] Frames

void SdlRasterizer::Draw(const DrawList& list, TextService& text, int width, int height)
{
    std::vector<TexturePtr> texts = ResolveTexts(list, text, width, height);
    // Counted up before any upload, so the textures used below carry this frame's number.
    ++frame_;
    stats_ = {};
    box_ = Letterbox::Fit(float(width), float(height));
    SDL_Rect all{0, 0, width, height};
    SDL_RenderSetClipRect(renderer_, &all);
    // Differs from -1 as well, so a first command with clip -1 still replaces the full-output clip
    // set above.
    currentClip_ = -2;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // A first command that fills the whole screen (a camera's clear) leaves only the bars to clear.
    const auto& cmds = list.commands();
    bool covered = false;
    // Must be the first command and unclipped; otherwise parts of the previous picture could show
    // through.
    if (!cmds.empty() && cmds[0].solidRect && cmds[0].clip < 0)
    {
        Rect b = list.BoundsOf(cmds[0]);
        covered = b.Contains({0, 0}) && b.Contains({kLogicalWidth, kLogicalHeight});
    }
    if (covered)
        ClearBars(width, height);
    else
        SDL_RenderFillRect(renderer_, &all);

    // Every vertex to output pixels once; runs index into the whole array.
    const auto& verts = list.vertices();
    // Has to be done before the command loop, since FlushRun reads these positions. The y axis is
    // flipped here.
    xy_.resize(verts.size() * 2);
    for (size_t i = 0; i < verts.size(); ++i)
    {
        xy_[2 * i] = box_.offset.x + verts[i].pos.x * box_.scale;
        xy_[2 * i + 1] = box_.offset.y + (kLogicalHeight - verts[i].pos.y) * box_.scale;
    }
    for (const DrawCmd& cmd : cmds)
    {
        ApplyClip(list, cmd.clip);
        if (cmd.text >= 0)
            DrawText(list, cmd, texts);
        else if (cmd.solidRect)
            FillRect(list, cmd);
        else
            DrawTriangles(list, cmd);
    }
    // SDL keeps the clip between frames, so it is lifted for whatever draws next. The flush then
    // sends the batched calls to the output.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
    // Uploads unused for a while go (text runs come and go with the UI).
    for (auto it = textures_.begin(); it != textures_.end();)
        if (it->second.lastUsed + 120 < frame_)
        {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        }
        else
            ++it;
    text.EndFrame();
}

} // namespace ke
