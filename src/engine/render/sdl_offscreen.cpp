/*
 * Draws finished draw lists into a picture in memory and writes pictures and draw dumps to disk.
 * The target splits its surface into horizontal bands; the calling thread prepares the rasterizer,
 * wakes the workers, draws the bands that have no worker and waits for the rest. FrameCapture sits
 * on top: Start has to run before the frames of interest so that they get built and recorded,
 * AfterFrame takes the periodic pictures, and Finish writes the last picture and the dump and
 * reports whether everything succeeded.
 */
#include "engine/render/sdl_offscreen.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/game.h"
#include "engine/render/render_system.h"

namespace ke
{

// [SECTION] SdlOffscreenTarget

/// Worker threads for bands 1..n-1; band 0 draws on the calling thread. They are SDL threads so that
/// SDL frees what it keeps per thread (its error buffers) when they end.
struct SdlOffscreenTarget::Pool
{
    // The mutex guards job, pending and quit. The job is a counter and not a flag, so each worker
    // can compare it with the last number it saw and run every job exactly once.
    std::vector<SDL_Thread*> threads;
    std::mutex m;
    std::condition_variable wake, done;
    uint64_t job = 0;
    int pending = 0;
    bool quit = false;
};

static int AutoThreads(int height)
{
    unsigned hc = std::thread::hardware_concurrency();
    // Leaves some cores free and stays within 1 to 4: 8 cores give 4, 5 give 2, and an unknown
    // count of 0 gives 1. The environment variable may exceed 4, but the band height still limits
    // it: 16 threads at 720 rows become 11.
    int n = std::clamp(int(hc) - 3, 1, 4);
    if (const char* env = std::getenv("KEST_RENDER_THREADS"); env && std::atoi(env) > 0) n = std::atoi(env);
    return std::clamp(n, 1, std::max(1, height / 64)); // bands of at least 64 rows
}

SdlOffscreenTarget::SdlOffscreenTarget(int width, int height, int threads)
    : width_(std::max(1, width)), height_(std::max(1, height))
{
    const int stride = width_ + kRowSlack;
    buffer_.assign(size_t(stride) * size_t(height_), 0xFF000000u);
    // SDL uses buffer_ directly without copying it, so the buffer must not be resized while the
    // surface exists. The pitch is in bytes and includes the slack at the end of each row.
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(buffer_.data(), width_, height_, 32, stride * 4,
                                                  SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
    {
        LogError(Str("offscreen: cannot make a ", width_, "x", height_, " surface: ", SDL_GetError()));
        return;
    }
    pixels_ = {buffer_.data(), width_, height_, stride};
    int n = threads > 0 ? std::min(threads, height_) : AutoThreads(height_);
    for (int i = 0; i < n; ++i)
    {
        // Each band ends where the next begins, so no row is missed or drawn twice: 100 rows in 3
        // bands give 0-33, 33-66 and 66-100.
        Band b;
        b.top = height_ * i / n;
        b.bottom = height_ * (i + 1) / n;
        bands_.push_back(b);
    }
    pool_ = std::make_unique<Pool>();
    for (size_t i = 1; i < bands_.size(); ++i)
    {
        // The thread receives a pointer to this entry, so its address has to stay valid while
        // further entries are added.
        workerArgs_.push_back({this, i});
        SDL_Thread* t = SDL_CreateThread(
            [](void* p)
            {
                auto* a = static_cast<WorkerArg*>(p);
                a->target->Worker(a->band);
                return 0;
            },
            "kest-raster", &workerArgs_.back());
        if (t) pool_->threads.push_back(t);
        bands_[i].worker = t != nullptr; // without a thread the caller draws it
    }
}

SdlOffscreenTarget::~SdlOffscreenTarget()
{
    if (pool_)
    {
        {
            std::lock_guard lock(pool_->m);
            pool_->quit = true;
        }
        pool_->wake.notify_all();
        // The workers use the pool, the bands and the pixels, so they must have ended before the
        // surface and the members go away.
        for (SDL_Thread* t : pool_->threads) SDL_WaitThread(t, nullptr);
    }
    if (surface_) SDL_FreeSurface(surface_);
}

// Runs on several threads at once without a lock, which works because each call writes only its
// own rows and its own stats.
void SdlOffscreenTarget::DrawBand(size_t i)
{
    Band& b = bands_[i];
    b.stats = {};
    raster_.DrawRows(pixels_, b.top, b.bottom, b.stats);
}

void SdlOffscreenTarget::Worker(size_t band)
{
    uint64_t seen = 0;
    for (;;)
    {
        {
            std::unique_lock lock(pool_->m);
            pool_->wake.wait(lock, [&] { return pool_->quit || pool_->job != seen; });
            if (pool_->quit) return;
            seen = pool_->job;
        }
        // Drawn outside the lock, otherwise the bands would run one after another. The last worker
        // to finish wakes the thread waiting in Draw.
        DrawBand(band);
        {
            std::lock_guard lock(pool_->m);
            if (--pool_->pending == 0) pool_->done.notify_one();
        }
    }
}

void SdlOffscreenTarget::Draw(const DrawList& list, TextService& text)
{
    if (!surface_) return;
    // Texts are resolved and the rasterizer is set up before the job number changes, so the
    // workers find everything ready when they wake. Calls to Draw must not overlap, as they share
    // one job and one pending count.
    std::vector<TexturePtr> texts = SdlRasterizer::ResolveTexts(list, text, width_, height_);
    raster_.Begin(list, texts, width_, height_);
    const int workers = int(pool_->threads.size());
    if (workers > 0)
    {
        {
            std::lock_guard lock(pool_->m);
            pool_->pending = workers;
            ++pool_->job;
        }
        pool_->wake.notify_all();
    }
    for (size_t i = 0; i < bands_.size(); ++i)
        if (!bands_[i].worker) DrawBand(i);
    if (workers > 0)
    {
        std::unique_lock lock(pool_->m);
        pool_->done.wait(lock, [&] { return pool_->pending == 0; });
    }
    raster_.End();
    text.EndFrame();
    stats_ = {};
    for (const Band& b : bands_)
    {
        stats_.geometryCalls += b.stats.geometryCalls;
        stats_.triangles += b.stats.triangles;
        stats_.texts += b.stats.texts;
        stats_.textureUploads += b.stats.textureUploads;
    }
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
    // The pixel is read as one 32-bit ARGB value, so the shifts hold for either byte order:
    // 0xFF112233 gives red 11, green 22, blue 33 and alpha FF in hex.
    uint32_t p;
    std::memcpy(&p, row + size_t(x) * 4, 4);
    return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
}

Rgba8 SdlOffscreenTarget::PixelAtLogical(Vec2 p) const
{
    Letterbox b = Letterbox::Fit(float(width_), float(height_));
    // Logical y points up while rows count down, hence the flip. Floor sends -0.5 to -1, which
    // Pixel rejects, where a plain cast would read column or row 0.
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
    // Without this the Render phase skips BuildFrame, and Shoot would draw an empty list.
    rs.SetFrameWanted(true);
    if (!options_.dumpPath.empty()) rs.SetRecording(true);
    nextShot_ = options_.everySeconds;
    if (options_.everySeconds > 0)
    {
        std::error_code ec;
        std::filesystem::create_directories(options_.everyDir, ec);
        if (ec) LogError(Str("screenshots: cannot make the folder ", options_.everyDir, ": ", ec.message()));
    }
}

bool FrameCapture::Shoot(Game& game, const std::string& path, std::string& error)
{
    // Created at the first picture, so a run that only writes a dump never starts the raster
    // threads.
    if (!target_) target_ = std::make_unique<SdlOffscreenTarget>(options_.width, options_.height);
    if (!target_->ok()) return error = Str("cannot write ", path, ": no offscreen surface"), false;
    RenderSystem& rs = game.Service<RenderSystem>();
    target_->Draw(rs.frame(), game.Service<TextService>());
    return target_->SavePng(path, error);
}

void FrameCapture::AfterFrame(Game& game)
{
    if (options_.everySeconds <= 0) return;
    // Uses unscaled time, so pausing or slowing the game does not delay pictures; the small
    // tolerance absorbs rounding in the sum. At most one is taken per call: with a period of 1 and
    // a jump to 3.5, this call and the next two each take one.
    if (game.time.unscaledTime + 1e-9 < nextShot_) return;
    nextShot_ += options_.everySeconds;
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06llu.png",
                  static_cast<unsigned long long>(game.time.frameCount));
    std::string error;
    ++shots_;
    if (Shoot(game, (std::filesystem::path(options_.everyDir) / name).string(), error)) return;
    // Said once: the same folder fails the same way every period.
    if (failedShots_++ == 0) LogError(Str("screenshot: ", error));
}

bool FrameCapture::Finish(Game& game)
{
    // An earlier failure does not stop the remaining steps: the final picture and the dump are
    // still attempted, and the result is false if anything failed.
    bool ok = failedShots_ == 0;
    if (!ok)
        LogError(Str("screenshots: ", failedShots_, " of ", shots_, " pictures were not written into ",
                     options_.everyDir));
    if (!options_.screenshotPath.empty())
    {
        std::string error;
        if (!Shoot(game, options_.screenshotPath, error))
        {
            LogError(Str("screenshot: ", error));
            ok = false;
        }
    }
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
