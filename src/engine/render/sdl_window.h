// The window: an SDL window (540 x 960 by default, resizable, high-DPI aware) showing the
// logical screen letterboxed, with an accelerated renderer (software when none is available). Frames
// step at a fixed 1/60 s of game time; the window only paces them (vsync, else sleep).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sdl_raster.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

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

    /// Whether the renderer is accelerated (false: the software fallback).
    bool accelerated() const { return accelerated_; }

private:
    SdlWindow() = default;
    void UpdateLetterbox(Game& game);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRasterizer> raster_;
    bool accelerated_ = false;
    bool vsync_ = false;
    bool antialias_ = true;
    double nextFrameAt_ = 0;
};

} // namespace ke
