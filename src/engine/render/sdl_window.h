// The window: an SDL window (540 x 960 by default, resizable, high-DPI aware) showing the
// logical screen letterboxed, with an accelerated renderer (software when none is available). Frames
// step at a fixed 1/60 s of game time; the window only paces them (vsync, else sleep).
//
// An accelerated renderer draws the frame's triangles itself (SdlRasterizer). SDL's software renderer
// is slow at that (it sets up every triangle over its whole bounding box), so on one the frame is drawn
// by our rasteriser straight into a streaming texture, which is presented with one copy.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sdl_raster.h"
#include "engine/render/soft_rasterizer.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace ke
{

class Game;

/// The window's platform events, for the input module: a Game service the window fills each frame.
/// Listeners see every SDL event before the window handles quit and resize.
class SdlEventHub
{
public:
    using Listener = std::function<void(const SDL_Event&)>;
    /// Returns a token for Remove.
    int Add(Listener fn);
    void Remove(int token);
    void Dispatch(const SDL_Event& e);

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 1;
};

struct WindowOptions
{
    int width = 540; ///< window size in points
    int height = 960;
    std::string title = "Kest";
    bool vsync = true;
    bool antialias = true; ///< feathered edges (cheap on an accelerated renderer)
    bool pace = true;      ///< hold each frame to its 1/60 s slot of wall time (benchmarks turn it off)
};

class SdlWindow
{
public:
    /// Opens the window; null with the reason in `error` (no display, no renderer).
    static std::unique_ptr<SdlWindow> Create(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Asks the game's RenderSystem for frames and publishes the letterbox (Display service).
    void Start(Game& game);
    /// Polls events (listeners of the game's SdlEventHub see each first); false when the user closed the
    /// window. Resizes refit the letterbox.
    bool PumpEvents(Game& game);
    /// Draws the last built frame, presents it and waits for the next 1/60 s slot.
    void Present(Game& game);
    /// Draws `list` into the window's next picture, without presenting it.
    void Draw(const DrawList& list, TextService& text);
    /// The pixels of the picture being drawn (0xAARRGGBB, rows from the top), for tests; empty when
    /// the renderer cannot read them back.
    std::vector<uint32_t> ReadPixels() const;

    /// Whether the renderer is accelerated (false: the software fallback).
    bool accelerated() const { return accelerated_; }
    /// What the last Draw drew.
    const RasterStats& stats() const;

private:
    SdlWindow() = default;
    void UpdateLetterbox(Game& game);
    void DrawSoftware(const DrawList& list, TextService& text, int width, int height);
    void Pace();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRasterizer> raster_; // an accelerated renderer's
    // The software path: our rasteriser into a streaming texture of the output's size (plus the rows'
    // slack, which is never shown).
    SoftRasterizer soft_;
    SDL_Texture* frame_ = nullptr;
    int frameWidth_ = 0, frameHeight_ = 0;
    RasterStats softStats_;
    bool accelerated_ = false;
    bool vsync_ = false;
    bool antialias_ = true;
    bool pace_ = true;
    double nextFrameAt_ = 0;
};

} // namespace ke
