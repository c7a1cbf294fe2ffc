#include "engine/render/sdl_raster.h"

#include <SDL2/SDL.h>

#include "engine/render/text.h"

namespace ke
{

static_assert(sizeof(Rgba8) == sizeof(SDL_Color), "Rgba8 must match SDL_Color");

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
    for (auto& [_, u] : textures_) SDL_DestroyTexture(u.texture);
}

SDL_Texture* SdlRasterizer::Upload(const Texture& t)
{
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

void SdlRasterizer::ApplyClip(const DrawList& list, int clip)
{
    if (clip == currentClip_) return;
    currentClip_ = clip;
    Rect r = clip >= 0 ? list.clipRects()[size_t(clip)].Intersect({0, 0, kLogicalWidth, kLogicalHeight})
                       : Rect{0, 0, kLogicalWidth, kLogicalHeight};
    // Logical (y up) to output pixels (y down), rounded outwards.
    float x0 = box_.offset.x + r.x * box_.scale, x1 = box_.offset.x + r.xMax() * box_.scale;
    float y0 = box_.offset.y + (kLogicalHeight - r.yMax()) * box_.scale;
    float y1 = box_.offset.y + (kLogicalHeight - r.y) * box_.scale;
    SDL_Rect sr{int(std::floor(x0)), int(std::floor(y0)), 0, 0};
    sr.w = std::max(0, int(std::ceil(x1)) - sr.x);
    sr.h = std::max(0, int(std::ceil(y1)) - sr.y);
    SDL_RenderSetClipRect(renderer_, &sr);
}

static SDL_BlendMode ToSdl(BlendMode b, bool blended)
{
    if (b == BlendMode::Additive) return SDL_BLENDMODE_ADD;
    return blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
}

void SdlRasterizer::FlushRun(const DrawList& list, size_t first, size_t end, const Texture* tex, bool blended,
                             BlendMode mode)
{
    if (end <= first) return;
    SDL_Texture* st = tex ? Upload(*tex) : nullptr;
    if (tex && !st) return;
    SDL_BlendMode bm = ToSdl(mode, blended);
    if (st)
        SDL_SetTextureBlendMode(st, bm);
    else
        SDL_SetRenderDrawBlendMode(renderer_, bm);
    const DrawVertex* v = list.vertices().data();
    SDL_RenderGeometryRaw(renderer_, st, xy_.data(), int(sizeof(float) * 2),
                          reinterpret_cast<const SDL_Color*>(&v->color), int(sizeof(DrawVertex)), &v->uv.x,
                          int(sizeof(DrawVertex)), int(list.vertices().size()), list.indices().data() + first,
                          int(end - first), 4);
    ++stats_.geometryCalls;
    stats_.triangles += int((end - first) / 3);
}

void SdlRasterizer::DrawText(const DrawList& list, const DrawCmd& cmd, TextService& text)
{
    const TextRun& run = list.texts()[size_t(cmd.text)];
    TexturePtr tex = text.Rasterize(run.style, run.text, box_.scale * run.transform.UniformScale());
    if (!tex) return;
    frameTextures_.push_back(tex);
    SDL_Texture* st = Upload(*tex);
    if (!st) return;
    SDL_SetTextureBlendMode(st, SDL_BLENDMODE_BLEND);
    auto out = [this](Vec2 p) {
        return SDL_FPoint{box_.offset.x + p.x * box_.scale,
                          box_.offset.y + (kLogicalHeight - p.y) * box_.scale};
    };
    const Affine2& m = run.transform;
    Vec2 tl = run.topLeft, sz = run.size;
    ++stats_.texts;
    if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0)
    {
        SDL_FPoint a = out(m.Apply(tl)), b = out(m.Apply({tl.x + sz.x, tl.y - sz.y}));
        SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
        SDL_RenderCopyF(renderer_, st, nullptr, &dst);
        return;
    }
    SDL_Vertex q[4];
    const Vec2 corners[4] = {tl, {tl.x + sz.x, tl.y}, {tl.x + sz.x, tl.y - sz.y}, {tl.x, tl.y - sz.y}};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) q[i] = {out(m.Apply(corners[i])), {255, 255, 255, 255}, uv[i]};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, st, q, 4, idx, 6);
}

void SdlRasterizer::Draw(const DrawList& list, TextService& text, int width, int height)
{
    ++frame_;
    stats_ = {};
    box_ = Letterbox::Fit(float(width), float(height));
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    currentClip_ = -2;

    // Every vertex to output pixels once; runs then index into the whole array.
    const auto& verts = list.vertices();
    xy_.resize(verts.size() * 2);
    for (size_t i = 0; i < verts.size(); ++i)
    {
        xy_[2 * i] = box_.offset.x + verts[i].pos.x * box_.scale;
        xy_[2 * i + 1] = box_.offset.y + (kLogicalHeight - verts[i].pos.y) * box_.scale;
    }
    const uint32_t* idx = list.indices().data();
    for (const DrawCmd& cmd : list.commands())
    {
        ApplyClip(list, cmd.clip);
        if (cmd.text >= 0)
        {
            DrawText(list, cmd, text);
            continue;
        }
        size_t first = cmd.firstIndex, end = size_t(cmd.firstIndex) + cmd.indexCount;
        if (!software_ || cmd.texture || cmd.blend != BlendMode::Normal)
        {
            FlushRun(list, first, end, cmd.texture, true, cmd.blend);
            continue;
        }
        // Software: blending costs a temporary surface per triangle, so opaque runs go without it.
        size_t runStart = first;
        bool runBlended = false;
        for (size_t i = first; i < end; i += 3)
        {
            bool blended = verts[idx[i]].color.a < 255 || verts[idx[i + 1]].color.a < 255 ||
                           verts[idx[i + 2]].color.a < 255;
            if (i == first)
                runBlended = blended;
            else if (blended != runBlended)
            {
                FlushRun(list, runStart, i, nullptr, runBlended, cmd.blend);
                runStart = i;
                runBlended = blended;
            }
        }
        FlushRun(list, runStart, end, nullptr, runBlended, cmd.blend);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
    frameTextures_.clear();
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
