// Offscreen target and frame capture: the same drawing as the window, by our own rasteriser into an
// SDL_Surface (no display needed), written out as PNG files; plus --dump-draw. The run loop's backends
// (src/engine/app/backends.h) use these.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/soft_rasterizer.h"

struct SDL_Surface;

namespace ke
{

class Game;

/// A software-rendered picture of the logical screen at `width` x `height` pixels. The picture can be
/// cut into horizontal bands drawn side by side on `threads` threads (0: chosen from the machine); the
/// pixels are the same whatever the number.
class SdlOffscreenTarget
{
public:
    SdlOffscreenTarget(int width, int height, int threads = 0);
    ~SdlOffscreenTarget();
    SdlOffscreenTarget(const SdlOffscreenTarget&) = delete;
    SdlOffscreenTarget& operator=(const SdlOffscreenTarget&) = delete;

    /// False when the surface could not be made (the reason is logged).
    bool ok() const { return surface_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    int threads() const { return int(bands_.size()); }

    /// Draws `list` (text runs rasterised through `text` on this thread first).
    void Draw(const DrawList& list, TextService& text);
    /// Writes the last drawn picture; false with the reason in `error`.
    bool SavePng(const std::string& path, std::string& error) const;
    /// The pixel at target pixel (x, y), origin top-left.
    Rgba8 Pixel(int x, int y) const;
    /// The pixel showing logical point `p` (origin bottom-left, y up).
    Rgba8 PixelAtLogical(Vec2 p) const;
    /// Totals of the last Draw over every band.
    const RasterStats& stats() const { return stats_; }

private:
    struct Band
    {
        int top = 0, bottom = 0;
        RasterStats stats;
        bool worker = false; // drawn by a worker thread (else by the caller)
    };
    void Worker(size_t band);
    void DrawBand(size_t band);

    int width_, height_;
    std::vector<uint32_t> buffer_;   // rows with kRowSlack pixels of slack
    SDL_Surface* surface_ = nullptr; // over buffer_, for writing PNG files
    PixelTarget pixels_;
    SoftRasterizer raster_; // the frame being drawn, shared by the bands
    std::vector<Band> bands_;
    RasterStats stats_;
    struct Pool;
    std::unique_ptr<Pool> pool_;
    struct WorkerArg
    {
        SdlOffscreenTarget* target;
        size_t band;
    };
    std::deque<WorkerArg> workerArgs_; // stable addresses for the threads
};

/// Screenshots and draw dumps a run asked for; shared by the window and headless backends.
struct CaptureOptions
{
    std::string screenshotPath; ///< --screenshot: written after the last frame
    double everySeconds = 0;    ///< --screenshot-every: period in seconds of game frames (0: off)
    std::string everyDir;       ///< ... into this folder as frame_NNNNNN.png (game frame number)
    std::string dumpPath;       ///< --dump-draw: records of the last frame as JSON
    int width = 540;            ///< screenshot size in pixels
    int height = 960;

    bool any() const { return !screenshotPath.empty() || everySeconds > 0 || !dumpPath.empty(); }
};

class FrameCapture
{
public:
    explicit FrameCapture(CaptureOptions options);
    ~FrameCapture();

    /// Asks the game's RenderSystem for frames (and records) as the options need.
    void Start(Game& game);
    /// After each frame: periodic screenshots (the first that cannot be written is logged).
    void AfterFrame(Game& game);
    /// After the run: the final screenshot and the dump. False (reason logged) when a write failed, a
    /// periodic screenshot's included.
    bool Finish(Game& game);
    const CaptureOptions& options() const { return options_; }

private:
    bool Shoot(Game& game, const std::string& path, std::string& error);
    CaptureOptions options_;
    std::unique_ptr<SdlOffscreenTarget> target_;
    double nextShot_ = 0;
    int shots_ = 0, failedShots_ = 0; // periodic ones
};

} // namespace ke
