// SdlRasterizer: draws a DrawList with an SDL_Renderer (a window's, or a software renderer over a
// surface). The logical screen is letterboxed into the output: scaled uniformly, centred, black bars.
//
// Opaque triangle runs go out with blending off and translucent ones with blending on (SDL's software
// path is much slower for blended triangles), each run in one SDL_RenderGeometry call.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace ke
{

class TextService;

struct RasterStats
{
    int geometryCalls = 0;
    int triangles = 0;
    int texts = 0;
    int textureUploads = 0;
};

class SdlRasterizer
{
public:
    explicit SdlRasterizer(SDL_Renderer* renderer);
    ~SdlRasterizer();
    SdlRasterizer(const SdlRasterizer&) = delete;
    SdlRasterizer& operator=(const SdlRasterizer&) = delete;

    /// Draws `list` into an output of `width` x `height` pixels (the whole output is cleared first).
    void Draw(const DrawList& list, TextService& text, int width, int height);
    /// Where the logical screen landed in the last Draw (output pixels).
    const Letterbox& letterbox() const { return box_; }
    const RasterStats& stats() const { return stats_; }
    /// A software renderer: opaque runs are split from blended ones.
    bool software() const { return software_; }

private:
    SDL_Texture* Upload(const Texture& t);
    void FlushRun(const DrawList& list, size_t first, size_t end, const Texture* tex, bool blended,
                  BlendMode mode);
    void ApplyClip(const DrawList& list, int clip);
    void DrawText(const DrawList& list, const DrawCmd& cmd, TextService& text);

    SDL_Renderer* renderer_;
    Letterbox box_;
    RasterStats stats_;
    struct Uploaded
    {
        SDL_Texture* texture;
        uint64_t lastUsed;
    };
    std::unordered_map<uint64_t, Uploaded> textures_; // by Texture::id, dropped when unused for a while
    std::vector<TexturePtr> frameTextures_;           // keep text runs alive while they draw
    std::vector<float> xy_;                           // every vertex in output pixels
    int currentClip_ = -2;
    bool software_ = false;
    uint64_t frame_ = 0;
};

} // namespace ke
