// The window backend: an SDL window (540 x 960 by default, resizable, high-DPI aware) showing the
// logical screen letterboxed, with an accelerated renderer (software when none is available). Frames
// step at a fixed 1/60 s of game time; the window only paces them (vsync, else sleep).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/render/sdl_offscreen.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace ke
{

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
};

class SdlWindowBackend : public Backend
{
public:
    /// Opens the window; null with the reason in `error` (no display, no renderer).
    static std::unique_ptr<SdlWindowBackend> Create(const WindowOptions& options, CaptureOptions capture,
                                                    std::string& error);
    ~SdlWindowBackend() override;

    void Start(Game& game) override;
    /// Polls events: quit (window close, Escape is left to the game) ends the run; resizes refit the
    /// letterbox.
    bool PumpEvents(Game& game) override;
    /// Draws the frame, presents it and waits for the next 1/60 s slot.
    void Present(Game& game) override;
    bool Finish(Game& game) override { return capture_.Finish(game); }

    /// Whether the renderer is accelerated (false: the software fallback).
    bool accelerated() const { return accelerated_; }

private:
    SdlWindowBackend(CaptureOptions capture) : capture_(std::move(capture)) {}
    void UpdateLetterbox(Game& game);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRasterizer> raster_;
    FrameCapture capture_;
    bool accelerated_ = false;
    bool vsync_ = false;
    bool antialias_ = true;
    double nextFrameAt_ = 0;
};

} // namespace ke
