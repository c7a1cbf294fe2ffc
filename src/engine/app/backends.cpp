/*
 * Couples an SDL window with frame capture, where a window that cannot open yields no backend.
 */
#include "engine/app/backends.h"

namespace ke
{

std::unique_ptr<WindowBackend> WindowBackend::Create(const WindowOptions& window, CaptureOptions capture,
                                                     std::string& error)
{
    auto w = SdlWindow::Create(window, error);
    if (!w) return nullptr;
    return std::unique_ptr<WindowBackend>(new WindowBackend(std::move(w), std::move(capture)));
}

void WindowBackend::Start(Game& game)
{
    window_->Start(game);
    capture_.Start(game);
}

void WindowBackend::Present(Game& game)
{
    // Capture comes first because Present also waits for the next frame's slot.
    capture_.AfterFrame(game);
    window_->Present(game);
}

} // namespace ke
