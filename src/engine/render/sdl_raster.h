// SdlRasterizer: draws a DrawList with an SDL_Renderer (a window's, or a software renderer over a
// surface). The logical screen is letterboxed into the output: scaled uniformly, centred, black bars.
//
// Opaque triangle runs go out with blending off and translucent ones with blending on (SDL's software
// path is much slower for blended triangles), each run in one SDL_RenderGeometry call. The window uses
// it; the offscreen target has its own rasteriser (soft_rasterizer.h).
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace ke
{

class TextService;

/// What a rasteriser drew in its last frame.
struct RasterStats
{
    int geometryCalls = 0;  ///< runs of triangles drawn (one SDL_RenderGeometry call each in SDL)
    int triangles = 0;      ///< triangles drawn
    int texts = 0;          ///< text runs drawn
    int textureUploads = 0; ///< textures uploaded to the renderer
};

class SdlRasterizer
{
public:
    explicit SdlRasterizer(SDL_Renderer* renderer);
    ~SdlRasterizer();
    SdlRasterizer(const SdlRasterizer&) = delete;
    SdlRasterizer& operator=(const SdlRasterizer&) = delete;

    /// Draws `list` into an output of `width` x `height` pixels (cleared first), then ages the text cache.
    void Draw(const DrawList& list, TextService& text, int width, int height);
    /// The textures of the list's text runs (by text index) for an output of that size. Call on the
    /// thread that owns `text`.
    static std::vector<TexturePtr> ResolveTexts(const DrawList& list, TextService& text, int width,
                                                int height);
    /// Where the logical screen landed in the last Draw (output pixels).
    const Letterbox& letterbox() const { return box_; }
    const RasterStats& stats() const { return stats_; }
    /// A software renderer: opaque runs are split from blended ones.
    bool software() const { return software_; }

private:
    SDL_Texture* Upload(const Texture& t);
    void FlushRun(const DrawList& list, const uint32_t* indices, size_t count, const Texture* tex,
                  bool blended, BlendMode mode);
    void DrawTriangles(const DrawList& list, const DrawCmd& cmd);
    void ApplyClip(const DrawList& list, int clip);
    SDL_Rect ToOutput(const Rect& r) const;
    void ClearBars(int width, int height);
    void FillRect(const DrawList& list, const DrawCmd& cmd);
    void DrawText(const DrawList& list, const DrawCmd& cmd, const std::vector<TexturePtr>& texts);

    SDL_Renderer* renderer_;
    Letterbox box_;
    RasterStats stats_;
    struct Uploaded
    {
        SDL_Texture* texture;
        uint64_t lastUsed;
    };
    std::unordered_map<uint64_t, Uploaded> textures_; // by Texture::id, dropped when unused for a while
    std::vector<float> xy_;                           // every vertex in output pixels
    std::vector<uint32_t> runIdx_;                    // triangles of a run of one opacity
    int currentClip_ = -2;
    bool software_ = false;
    uint64_t frame_ = 0;
};

} // namespace ke
