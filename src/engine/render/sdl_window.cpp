/*
 * Opens an SDL window, shows each built frame in it and passes platform events to listeners.
 * Create settles on a renderer, and that choice fixes the drawing path: an accelerated one gets an
 * SdlRasterizer, a software one has frames drawn in memory and copied through a streaming texture.
 * Start must run before the first frame, since it asks RenderSystem for frames and publishes the
 * letterbox, which PumpEvents refits on a resize. Present then draws, shows the picture and sleeps
 * out the rest of the frame's slot.
 */
#include "engine/render/sdl_window.h"

#include <SDL2/SDL.h>

#include "engine/core/game.h"
#include "engine/render/display.h"
#include "engine/render/gl_probe.h"
#include "engine/render/render_system.h"

namespace ke
{

// [SECTION] SdlEventHub

int SdlEventHub::Add(Listener fn)
{
    // Tokens count up from 1 and are not reused after a Remove, so an old token cannot hit a newer
    // listener.
    listeners_.emplace_back(next_, std::move(fn));
    return next_++;
}

void SdlEventHub::Remove(int token)
{
    std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
}

void SdlEventHub::Dispatch(const SDL_Event& e)
{
    // Iterating a copy lets a listener call Add or Remove while it runs without invalidating the
    // loop. A listener removed during a dispatch may still receive that one event, and an added
    // one starts with the next.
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
    // A render driver named through the SDL hint skips this probe, so an explicit choice wins.
    // Otherwise software GL leads straight to SDL's software renderer; the two attempts below run
    // only while there is still no renderer.
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && WindowGlIsSoftware(w->window_))
    {
        // SDL would still show a software renderer's surface through a GL texture: keep GL out whole.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, flags);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_)
    {
        error = Str("cannot make a renderer for the window: ", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0)
    {
        // The flags are read back from the renderer because the one obtained may differ from the
        // one requested, and accelerated_ decides below whether raster_ exists.
        w->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    w->antialias_ = options.antialias;
    w->pace_ = options.pace;
    if (w->accelerated_) w->raster_ = std::make_unique<SdlRasterizer>(w->renderer_);
    return w;
}

SdlWindow::~SdlWindow()
{
    // Order matters: raster_ holds textures made by this renderer, so it goes before the renderer,
    // and the renderer goes before its window.
    raster_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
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
    // The letterbox is fitted in window points, not pixels; the density carries the ratio. A
    // 540-point window with 1080 output pixels gives 2.
    d.SetLetterbox(Letterbox::Fit(float(std::max(1, ww)), float(std::max(1, wh))));
    d.SetPixelDensity(ww > 0 ? float(pw) / float(ww) : 1.0f);
}

void SdlWindow::Start(Game& game)
{
    RenderSystem& rs = game.Service<RenderSystem>();
    rs.SetFrameWanted(true);
    // Feathering is asked for only on the accelerated path; with 0 the software path has no soft
    // edges to draw.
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
        // A quit does not end the loop, so the events queued behind it still reach the listeners.
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            UpdateLetterbox(game);
    }
    return open;
}

void SdlWindow::Present(Game& game)
{
    Draw(game.Service<RenderSystem>().frame(), game.Service<TextService>());
    SDL_RenderPresent(renderer_);
    if (pace_) Pace();
}

void SdlWindow::Draw(const DrawList& list, TextService& text)
{
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    if (raster_)
        raster_->Draw(list, text, pw, ph);
    else
        DrawSoftware(list, text, pw, ph);
}

void SdlWindow::DrawSoftware(const DrawList& list, TextService& text, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    // The texture is kept between frames and remade only when the output size changes or there is
    // none yet.
    if (!frame_ || frameWidth_ != width || frameHeight_ != height)
    {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   width + kRowSlack, height);
        frameWidth_ = width;
        frameHeight_ = height;
        if (!frame_)
        {
            LogError(Str("window: cannot make a ", width, "x", height, " frame texture: ", SDL_GetError()));
            return;
        }
        // The frame is a finished opaque picture, so it is copied without blending.
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    }
    if (!frame_) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frame_, nullptr, &pixels, &pitch) != 0) return;
    // Text textures are resolved before Begin, which keeps a reference to them until End.
    std::vector<TexturePtr> texts = SdlRasterizer::ResolveTexts(list, text, width, height);
    soft_.Begin(list, texts, width, height);
    softStats_ = {};
    // SDL gives the pitch in bytes and the rasteriser takes it in 32-bit pixels, hence the
    // division by 4. All rows go out as one band.
    soft_.DrawRows({static_cast<uint32_t*>(pixels), width, height, pitch / 4}, 0, height, softStats_);
    soft_.End();
    text.EndFrame();
    SDL_UnlockTexture(frame_);
    // Leaves out the kRowSlack columns at the right, which the rasteriser may write but nobody
    // should see.
    const SDL_Rect shown{0, 0, width, height};
    SDL_RenderCopy(renderer_, frame_, &shown, nullptr);
}

const RasterStats& SdlWindow::stats() const
{
    return raster_ ? raster_->stats() : softStats_;
}

std::vector<uint32_t> SdlWindow::ReadPixels() const
{
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    std::vector<uint32_t> out(size_t(std::max(0, pw)) * size_t(std::max(0, ph)));
    // An empty result covers both an output without area and a failed read.
    if (out.empty() ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), pw * 4) != 0)
        out.clear();
    return out;
}

void SdlWindow::Pace()
{
    // Pace to 60 frames per second of wall time (vsync may already hold us; a fast display would not).
    double freq = double(SDL_GetPerformanceFrequency());
    double now = double(SDL_GetPerformanceCounter()) / freq;
    // A small delay is made up by shorter waits, but after more than a quarter of a second the
    // schedule restarts from now instead of rushing through the missed slots. With a slot at
    // 10.000 and now at 10.005, the next slot is 10.0167 and the sleep is 11 ms.
    if (nextFrameAt_ <= 0 || now - nextFrameAt_ > 0.25) nextFrameAt_ = now;
    nextFrameAt_ += Time::kFrameDelta;
    double wait = nextFrameAt_ - now;
    if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
}

} // namespace ke
