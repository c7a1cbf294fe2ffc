// The CPU a window frame costs when SDL has only its software renderer (its dummy video driver, as on a
// machine without a GPU): the hall, and a level while the hero waits to be aimed, at 540 x 960. Per
// frame it times the window's Present (drawing the built frame and presenting it, pacing off) and the
// whole frame (the game's frame, which builds the draw list, plus Present) in CPU time of the process,
// and draws the same frames through SDL's own software renderer (SdlRasterizer, what the window used to
// do) for comparison. Repetitions are interleaved; the medians over them are printed last.
//
//   bench_window [--reps N] [--frames N] [--level N]
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_raster.h"
#include "engine/render/sdl_window.h"
#include "game/game_main.h"
#include "game/game_start.h"
#include "game/start_level.h"
#include "hero/kest_player.h"
#include "level/game_logic.h"
#include "main/register_types.h"
#include "support/harness.h"
#include "tasks/kest_task_mgr.h"

namespace
{

double CpuMillis()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

std::string Assets()
{
    const char* env = std::getenv("KEST_ASSETS");
    return env ? env : KEST_SOURCE_ASSETS;
}

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

/// A window game at the hall, or in `level` with the hero ready to be aimed.
struct WindowGame
{
    kt::Harness h{kt::HarnessOptions{1, true}};
    std::unique_ptr<ke::SdlWindow> window;
    bool ok = false;

    explicit WindowGame(int level)
    {
        kest::RegisterAllTypes();
        h.game().log.SetConsoleEcho(false);
        h.game().SetService(std::make_unique<ke::AssetLoader>(Assets()));
        ke::WindowOptions opt;
        opt.vsync = false;
        opt.pace = false;
        std::string err;
        window = ke::SdlWindow::Create(opt, err);
        if (!window)
        {
            std::fprintf(stderr, "no window: %s\n", err.c_str());
            return;
        }
        if (window->accelerated())
        {
            std::fprintf(stderr, "the renderer is accelerated; this measures the software one\n");
            return;
        }
        window->Start(h.game());
        kest::LoadGameScene();
        h.RunFrames(30);
        kest::GameMain* gm = kest::GameMain::Ins();
        if (!gm) return;
        if (level > 0)
        {
            for (kest::GuidItem& g : gm->tables.guidCfg.needGuidLevel) g.SetIsGuided(true);
            std::string why;
            if (!kest::StartLevel(kest::GameMode::Main, level, why))
            {
                std::fprintf(stderr, "level %d: %s\n", level, why.c_str());
                return;
            }
            for (int i = 0; i < 600 && !Aimable(); ++i) h.RunFrames(1);
            if (!Aimable()) return;
        }
        ok = true;
    }
    bool Aimable()
    {
        kest::GameLogic* l = kest::GameLogic::Current();
        kest::KestTaskMgr* m = l ? l->KestTaskMgr.Get() : nullptr;
        kest::KestPlayer* p = m ? m->player.Get() : nullptr;
        return kest::GameMain::Ins()->gameStatus() == kest::GameStatus::Play && p &&
               p->State() == kest::PlayerStatus::Throw;
    }
};

struct Sample
{
    double present = 0, frame = 0, sdl = 0; // ms of CPU per frame
    size_t triangles = 0;
};

/// `frames` window frames of `game`, then the same frames drawn by SDL's software renderer.
Sample Measure(WindowGame& g, int frames)
{
    Sample s;
    ke::RenderSystem& rs = g.h.game().Service<ke::RenderSystem>();
    ke::TextService& text = g.h.game().Service<ke::TextService>();
    for (int i = 0; i < frames; ++i)
    {
        const double t0 = CpuMillis();
        g.h.RunFrames(1);
        const double t1 = CpuMillis();
        g.window->Present(g.h.game());
        const double t2 = CpuMillis();
        s.present += t2 - t1;
        s.frame += t2 - t0;
    }
    s.triangles = rs.frame().triangleCount();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    {
        ke::SdlRasterizer sdl(r);
        for (int i = 0; i < frames; ++i)
        {
            g.h.RunFrames(1);
            const double t0 = CpuMillis();
            sdl.Draw(rs.frame(), text, 540, 960);
            SDL_RenderPresent(r);
            s.sdl += CpuMillis() - t0;
        }
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    s.present /= frames;
    s.frame /= frames;
    s.sdl /= frames;
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    int reps = 5, frames = 60, level = 15;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (!std::strcmp(argv[i], "--reps")) reps = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--frames")) frames = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--level")) level = std::max(1, std::atoi(argv[i + 1]));
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    struct Row
    {
        const char* name;
        int level;
        std::vector<double> present, frame, sdl;
        size_t triangles = 0;
    };
    Row rows[] = {{"hall", 0, {}, {}, {}}, {"level", level, {}, {}, {}}};
    for (int rep = 0; rep < reps; ++rep)
        for (Row& row : rows)
        {
            WindowGame g(row.level);
            if (!g.ok)
            {
                std::fprintf(stderr, "%s did not start\n", row.name);
                return 1;
            }
            Sample s = Measure(g, frames);
            std::printf("run %d %-5s: present %.2f ms, whole frame %.2f ms, SDL's renderer %.2f ms (%zu "
                        "triangles)\n",
                        rep + 1, row.name, s.present, s.frame, s.sdl, s.triangles);
            row.present.push_back(s.present);
            row.frame.push_back(s.frame);
            row.sdl.push_back(s.sdl);
            row.triangles = s.triangles;
        }
    std::printf("medians of %d runs of %d frames, CPU ms per frame at 540 x 960, software renderer:\n", reps,
                frames);
    for (const Row& row : rows)
    {
        std::string name = row.level ? "level " + std::to_string(row.level) : "hall";
        std::printf("%-8s present %.2f  whole frame %.2f  SDL's renderer drawing it %.2f  (%zu triangles)\n",
                    name.c_str(), Median(row.present), Median(row.frame), Median(row.sdl), row.triangles);
    }
    return 0;
}
