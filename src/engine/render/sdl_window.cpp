/*
 * Opens an SDL window with a renderer, passes platform events to listeners and shows the game's
 * frames at 60 per second. Create yields the window, Start makes RenderSystem build frames, and
 * then PumpEvents and Present serve each frame. The game's services link the steps: a resize
 * refits the letterbox in Display, and Present draws the frame RenderSystem holds.
 */
#include "engine/render/sdl_window.h"

#include <SDL2/SDL.h>

#include "engine/core/game.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"

namespace ke
{

// [SECTION] SdlEventHub

int SdlEventHub::Add(Listener fn)
{
    listeners_.emplace_back(next_, std::move(fn));
    return next_++;
}

void SdlEventHub::Remove(int token)
{
    std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
}

void SdlEventHub::Dispatch(const SDL_Event& e)
{
    // Iterates over a copy so that a listener may call Add or Remove while it runs. One removed
    // during the dispatch still gets this event; one added starts with the next.
    auto copy = listeners_;
    for (auto& [_, fn] : copy)
        if (fn) fn(e);
}

// [SECTION] SdlWindow

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        error = Str("cannot open a window: ", SDL_GetError(), " (use --headless without a display)");
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_)
    {
        error = Str("cannot open a window: ", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 135, 240);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, flags);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_)
    {
        // Returning destroys w, whose destructor closes the window.
        error = Str("cannot make a renderer for the window: ", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    // SDL may grant other flags than were asked for, so the real ones are read back; Start relies
    // on accelerated_.
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0)
    {
        w->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    w->antialias_ = options.antialias;
    w->raster_ = std::make_unique<SdlRasterizer>(w->renderer_);
    return w;
}

SdlWindow::~SdlWindow()
{
    // The rasteriser holds textures of this renderer, so it has to go before the renderer does.
    raster_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::UpdateLetterbox(Game& game)
{
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    Display& d = game.Service<Display>();
    d.SetHasWindow(true);
    // The letterbox is in window points, and the density converts to pixels: 540 points over 1080
    // pixels give 2. The floor of 1 avoids fitting into an empty window.
    d.SetLetterbox(Letterbox::Fit(float(std::max(1, ww)), float(std::max(1, wh))));
    d.SetPixelDensity(ww > 0 ? float(pw) / float(ww) : 1.0f);
}

void SdlWindow::Start(Game& game)
{
    RenderSystem& rs = game.Service<RenderSystem>();
    rs.SetFrameWanted(true);
    rs.SetFeatherPixels(accelerated_ && antialias_ ? 1.0f : 0.0f);
    UpdateLetterbox(game);
}

bool SdlWindow::PumpEvents(Game& game)
{
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        if (SdlEventHub* hub = game.FindService<SdlEventHub>()) hub->Dispatch(e);
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            UpdateLetterbox(game);
    }
    return open;
}

void SdlWindow::Present(Game& game)
{
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    raster_->Draw(game.Service<RenderSystem>().frame(), game.Service<TextService>(), pw, ph);
    SDL_RenderPresent(renderer_);
    // Pace to 60 frames per second of wall time (vsync may already hold us; a fast display would not).
    double freq = double(SDL_GetPerformanceFrequency());
    double now = double(SDL_GetPerformanceCounter()) / freq;
    // The first frame, or one over 0.25 s late, restarts the schedule at now instead of rushing to
    // catch up. Otherwise the slot advances by a fixed step, so sleep errors don't add up: with
    // the slot at 9.990 and now at 10.000, the next is 10.0067 and the delay 6 ms.
    if (nextFrameAt_ <= 0 || now - nextFrameAt_ > 0.25) nextFrameAt_ = now;
    nextFrameAt_ += Time::kFrameDelta;
    double wait = nextFrameAt_ - now;
    if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
}

} // namespace ke
