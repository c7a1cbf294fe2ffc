// The run loop's backends: a window, or none (headless), each optionally writing screenshots and a draw
// dump. Both step the game identically; the window only paces and shows frames.
#pragma once

#include <memory>

#include "engine/app/app.h"
#include "engine/render/sdl_offscreen.h"
#include "engine/render/sdl_window.h"

namespace ke
{

/// No window: frames run as fast as they come; pictures only when CaptureOptions ask for them.
class HeadlessBackend : public Backend
{
public:
    explicit HeadlessBackend(CaptureOptions capture = {}) : capture_(std::move(capture)) {}
    void Start(Game& game) override { capture_.Start(game); }
    bool PumpEvents(Game&) override { return true; }
    void Present(Game& game) override { capture_.AfterFrame(game); }
    bool Finish(Game& game) override { return capture_.Finish(game); }

private:
    FrameCapture capture_;
};

/// An SDL window showing every frame; screenshots and dumps as the headless backend.
class WindowBackend : public Backend
{
public:
    /// Opens the window; null with the reason in `error`.
    static std::unique_ptr<WindowBackend> Create(const WindowOptions& window, CaptureOptions capture,
                                                 std::string& error);
    void Start(Game& game) override;
    bool PumpEvents(Game& game) override { return window_->PumpEvents(game); }
    void Present(Game& game) override;
    bool Finish(Game& game) override { return capture_.Finish(game); }
    SdlWindow& window() { return *window_; }

private:
    WindowBackend(std::unique_ptr<SdlWindow> w, CaptureOptions c)
        : window_(std::move(w)), capture_(std::move(c))
    {
    }
    std::unique_ptr<SdlWindow> window_;
    FrameCapture capture_;
};

} // namespace ke
