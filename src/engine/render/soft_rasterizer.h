// SoftRasterizer: draws a DrawList into a 32-bit ARGB picture with our own rasteriser (raster.h), for
// the offscreen target. The logical screen is letterboxed into the picture as in the window: scaled
// uniformly, centred, black bars.
//
// Begin() converts the frame's vertices to target sub-pixels once; DrawRows() then draws any band of
// rows and only writes those rows, so bands can be drawn on several threads at once. The pixels are the
// same however the rows are split.
#pragma once

#include <vector>

#include "engine/render/display.h"
#include "engine/render/raster.h"
#include "engine/render/sdl_raster.h"

namespace ke
{

class SoftRasterizer
{
public:
    /// Prepares `list` for a `width` x `height` picture; `texts` are its text runs' textures
    /// (SdlRasterizer::ResolveTexts). Both must outlive the DrawRows calls.
    void Begin(const DrawList& list, const std::vector<TexturePtr>& texts, int width, int height);
    /// Draws rows [top, bottom) of the prepared frame into `target` (those rows are cleared first) and
    /// adds what it drew to `stats`. Safe to call for disjoint bands on several threads at once.
    void DrawRows(const PixelTarget& target, int top, int bottom, RasterStats& stats) const;
    /// Forgets the list and texts handed to Begin.
    void End();
    /// Where the logical screen lands in the picture.
    const Letterbox& letterbox() const { return box_; }

private:
    PixelRect ToOutput(const Rect& r) const;
    PixelRect ClipOf(int clip) const;
    void Clear(const PixelTarget& target, const PixelRect& band) const;
    void DrawText(const PixelTarget& target, const PixelRect& clip, const DrawCmd& cmd,
                  RasterStats& stats) const;

    const DrawList* list_ = nullptr;
    const std::vector<TexturePtr>* texts_ = nullptr;
    Letterbox box_;
    int width_ = 0, height_ = 0;
    std::vector<RasterVertex> vertices_; // the list's vertices in target sub-pixels
    std::vector<PixelRect> clips_;       // the list's clip rectangles in target pixels
    std::vector<uint8_t> drawable_;      // per command: its indices lie inside the lists
    PixelRect screen_;                   // the logical screen in target pixels
    bool warned_ = false;
};

} // namespace ke
