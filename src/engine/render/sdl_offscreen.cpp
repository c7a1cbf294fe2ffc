#include "engine/render/sdl_offscreen.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/game.h"
#include "engine/render/render_system.h"

namespace ke
{

// [SECTION] SdlOffscreenTarget

SdlOffscreenTarget::SdlOffscreenTarget(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height))
{
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
    {
        LogError(Str("offscreen: cannot make a ", width_, "x", height_, " surface: ", SDL_GetError()));
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_)
    {
        LogError(Str("offscreen: cannot make a software renderer: ", SDL_GetError()));
        return;
    }
    raster_ = std::make_unique<SdlRasterizer>(renderer_);
}

SdlOffscreenTarget::~SdlOffscreenTarget()
{
    raster_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlOffscreenTarget::Draw(const DrawList& list, TextService& text)
{
    if (raster_) raster_->Draw(list, text, width_, height_);
}

bool SdlOffscreenTarget::SavePng(const std::string& path, std::string& error) const
{
    if (!surface_)
    {
        error = "no offscreen surface";
        return false;
    }
    if (IMG_SavePNG(surface_, path.c_str()) != 0)
    {
        error = Str("cannot write ", path, ": ", IMG_GetError());
        return false;
    }
    return true;
}

Rgba8 SdlOffscreenTarget::Pixel(int x, int y) const
{
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
    uint32_t p;
    std::memcpy(&p, row + size_t(x) * 4, 4);
    return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
}

Rgba8 SdlOffscreenTarget::PixelAtLogical(Vec2 p) const
{
    Letterbox b = raster_ ? raster_->letterbox() : Letterbox::Fit(float(width_), float(height_));
    return Pixel(int(std::floor(b.offset.x + p.x * b.scale)),
                 int(std::floor(b.offset.y + (kLogicalHeight - p.y) * b.scale)));
}

// [SECTION] FrameCapture

FrameCapture::FrameCapture(CaptureOptions options) : options_(std::move(options)) {}
FrameCapture::~FrameCapture() = default;

void FrameCapture::Start(Game& game)
{
    if (!options_.any()) return;
    RenderSystem& rs = game.Service<RenderSystem>();
    rs.SetFrameWanted(true);
    if (!options_.dumpPath.empty()) rs.SetRecording(true);
    nextShot_ = options_.everySeconds;
    if (options_.everySeconds > 0)
    {
        std::error_code ec;
        std::filesystem::create_directories(options_.everyDir, ec);
    }
}

bool FrameCapture::Shoot(Game& game, const std::string& path)
{
    if (!target_) target_ = std::make_unique<SdlOffscreenTarget>(options_.width, options_.height);
    if (!target_->ok()) return false;
    RenderSystem& rs = game.Service<RenderSystem>();
    target_->Draw(rs.frame(), game.Service<TextService>());
    std::string error;
    if (!target_->SavePng(path, error))
    {
        LogError(Str("screenshot: ", error));
        return false;
    }
    return true;
}

void FrameCapture::AfterFrame(Game& game)
{
    if (options_.everySeconds <= 0) return;
    if (game.time.unscaledTime + 1e-9 < nextShot_) return;
    nextShot_ += options_.everySeconds;
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06llu.png",
                  static_cast<unsigned long long>(game.time.frameCount));
    Shoot(game, (std::filesystem::path(options_.everyDir) / name).string());
}

bool FrameCapture::Finish(Game& game)
{
    bool ok = true;
    if (!options_.screenshotPath.empty()) ok = Shoot(game, options_.screenshotPath) && ok;
    if (!options_.dumpPath.empty())
    {
        std::string error;
        if (!game.Service<RenderSystem>().WriteDump(options_.dumpPath, error))
        {
            LogError(Str("draw dump: ", error));
            ok = false;
        }
    }
    return ok;
}

} // namespace ke
