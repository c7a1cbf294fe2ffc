// Drawing one frame offscreen: 300 character-sized vector sprites (outlined, 60+ triangles each), 20
// outlined texts and a trail, at 540 x 960 and at 1080 x 1920, on one thread and on the target's
// default number of bands (third argument 0); the draw-list build and the rasterising apart; and a
// naive reference through SDL's software renderer (one SDL_RenderGeometry call per filled circle).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdio>

#include "engine/core/game.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_offscreen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"

namespace
{

// The default corner radius is 0.3 of the shorter side, so a 10 x 30 shape would get 3. Circles
// pass an empty size, which makes it 0, and the box helper in Character replaces it with an
// explicit value.
ke::ShapeDef Shape(ke::ShapeType t, ke::Vec2 c, ke::Vec2 size, float radius, unsigned fill, float stroke = 6)
{
    ke::ShapeDef s;
    s.type = t;
    s.center = c;
    s.size = size;
    s.radius = radius;
    s.cornerRadius = std::min(size.x, size.y) * 0.3f;
    s.fill = ke::Color::Hex(fill);
    s.stroke = ke::Color::Hex(0x1E1B2E);
    s.strokeWidth = stroke;
    return s;
}

/// A stick warrior about 0.9 x 1.3 units with outlines: legs, body, arms, a big head with a mask and eyes
/// (70 triangles once tessellated; the shapes' outlines are part of them).
ke::SpriteHandle Character()
{
    using T = ke::ShapeType;
    // Coordinates are local to a 90 x 130 area with y growing from feet to head: the legs span y 0
    // to 36, the body 30 to 70 and the head 65 to 125. The pivot is the middle of the bottom edge,
    // so an object's position is where the warrior stands.
    ke::SpriteDef d;
    d.name = "bench/warrior";
    d.size = {90, 130};
    d.pivot = {0.5f, 0};
    auto box = [](ke::Vec2 c, ke::Vec2 size, unsigned fill, float corner, float stroke = 6)
    {
        ke::ShapeDef s = Shape(T::Box, c, size, 0, fill, stroke);
        s.cornerRadius = corner;
        return s;
    };
    d.shapes = {
        box({35, 18}, {14, 36}, 0x264653, 0),           box({55, 18}, {14, 36}, 0x264653, 0),
        box({45, 50}, {36, 40}, 0x6A4C93, 4),           box({20, 55}, {10, 30}, 0xF2D0B5, 0, 4),
        box({70, 55}, {10, 30}, 0xF2D0B5, 0, 4),        Shape(T::Circle, {45, 95}, {}, 30, 0xF2D0B5),
        box({45, 92}, {52, 14}, 0x1E1B2E, 0, 0),        Shape(T::Circle, {36, 93}, {}, 4, 0xFFFFFF, 0),
        Shape(T::Circle, {54, 93}, {}, 4, 0xFFFFFF, 0),
    };
    std::string err;
    auto s = ke::Sprite::Build(d, err, d.name);
    if (!s) std::fprintf(stderr, "bench sprite: %s\n", err.c_str());
    return ke::MakeSpriteHandle(std::move(s), d.name);
}

// The shared scene. Each benchmark that uses it builds it before its timed loop, so creating the
// objects and warming up the trail do not count towards the measured time.
struct BenchScene
{
    // The order of these two members matters: scope is constructed from game, and because members
    // are destroyed in reverse order it also ends before game does.
    ke::Game game;
    ke::GameScope scope{game};
    ke::TrailRenderer* trail = nullptr;
    size_t triangles = 0;

    BenchScene()
    {
        game.log.SetConsoleEcho(false);
        ke::GameObject* cam = game.scene.CreateObject("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<ke::Camera>()->isMain = true;
        ke::SpriteHandle warrior = Character();
        triangles = warrior->mesh().triangleCount();
        for (int i = 0; i < 300; ++i)
        {
            ke::GameObject* go = game.scene.CreateObject("Warrior");
            // Lays the warriors out in 15 columns and 20 rows. For i = 47 the column is 2 and the
            // row 3, giving x = -3.22 and y = -5.95. The steps of 0.64 and 0.85 are smaller than a
            // warrior, so neighbours overlap.
            float x = -4.5f + float(i % 15) * 0.64f, y = -8.5f + float(i / 15) * 0.85f;
            go->transform()->SetPosition({x + game.random.Range(-0.1f, 0.1f), y, 0});
            go->transform()->SetLocalEulerAngles({0, 0, game.random.Range(-15.0f, 15.0f)});
            // Even warriors are mirrored through a negative x scale, so the scene holds transforms
            // of both orientations.
            go->transform()->SetLocalScale({i % 2 ? 1.0f : -1.0f, 1, 1});
            auto* r = go->AddComponent<ke::SpriteRenderer>();
            r->sprite = warrior;
            // Cycles through orders 0, 1 and 2. As 15 is a multiple of 3, a whole column shares
            // one order while adjacent columns differ.
            r->sortingOrder = i % 3;
        }
        ke::GameObject* hero = game.scene.CreateObject("Hero");
        trail = hero->AddComponent<ke::TrailRenderer>();
        trail->time = 0.5f;
        trail->startWidth = 0.4f;
        trail->colorGradient = ke::Gradient(ke::Color::Hex(0xFFFFFF, 0.9f), ke::Color(1, 1, 1, 0));
        // 20 texts: captions and numbers, white with a dark 4 px outline.
        ke::CanvasPassDef ui;
        ui.draw = [](ke::CanvasDrawContext& ctx)
        {
            ke::TextStyle caption{ke::FontFace::Bold, 64, ke::Color::White(), 4};
            ke::TextStyle number{ke::FontFace::Bold, 48, ke::Color::Hex(0xFFD166), 4};
            // The strings are formatted anew on each call, so that cost belongs to the pass. Both
            // columns run down from y = 1880 to 1070 in steps of 90.
            for (int i = 0; i < 10; ++i)
                ctx.list.AddText(ctx.text, caption, "LEVEL " + std::to_string(i + 1),
                                 {40, 1880 - float(i) * 90});
            for (int i = 0; i < 10; ++i)
                ctx.list.AddText(ctx.text, number, std::to_string(1250 * (i + 1)),
                                 {760, 1880 - float(i) * 90});
        };
        game.Service<ke::RenderSystem>().AddCanvasPass(ui);
        // Move the hero on a circle for a second so the trail has its full length.
        for (int f = 0; f < 60; ++f)
        {
            // At 0.12 rad per frame, frame 59 reaches 7.08 rad, a little over one lap. The trail's
            // 0.5 s covers about 30 frames, or 3.6 rad, which at radius 2.5 is an arc of about 9
            // units.
            float a = float(f) * 0.12f;
            hero->transform()->SetPosition({2.5f * std::cos(a), 2.5f * std::sin(a), -1});
            // Stepping after the move lets each frame see the hero's new position.
            game.StepFrame();
        }
    }
};

// Times building and drawing together. The arguments are width, height and number of bands. The
// scene is not stepped inside the loop, so each iteration works on the same still picture.
void RenderFrame(benchmark::State& state)
{
    int w = int(state.range(0)), h = int(state.range(1));
    BenchScene scene;
    ke::RenderSystem& rs = scene.game.Service<ke::RenderSystem>();
    ke::TextService& text = scene.game.Service<ke::TextService>();
    ke::SdlOffscreenTarget target(w, h, int(state.range(2)));
    for (auto _ : state)
    {
        const ke::DrawList& list = rs.BuildFrame();
        target.Draw(list, text);
    }
    // The counters are read after the loop and add nothing to the time. "bands" asks the target
    // for its count, so a run with argument 0 reports the number really used.
    state.counters["triangles"] = double(rs.frame().triangleCount());
    state.counters["runs"] = double(target.stats().geometryCalls);
    state.counters["bands"] = double(target.threads());
    state.counters["sprite_tris"] = double(scene.triangles);
    // The variable's value is a path prefix: "out/frame" at width 540 gives "out/frame_540.png".
    // Runs of equal width share that name, so the last one written remains.
    if (const char* out = std::getenv("KEST_BENCH_PNG"))
    {
        std::string err;
        target.SavePng(std::string(out) + "_" + std::to_string(w) + ".png", err);
    }
}

void BuildDrawList(benchmark::State& state)
{
    BenchScene scene;
    ke::RenderSystem& rs = scene.game.Service<ke::RenderSystem>();
    // Passing the triangle count to DoNotOptimize keeps the compiler from dropping the result as
    // unused.
    for (auto _ : state) benchmark::DoNotOptimize(rs.BuildFrame().triangleCount());
}

void RasterOnly(benchmark::State& state)
{
    BenchScene scene;
    ke::RenderSystem& rs = scene.game.Service<ke::RenderSystem>();
    ke::TextService& text = scene.game.Service<ke::TextService>();
    ke::SdlOffscreenTarget target(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    // Built once, outside the loop, so only Draw is timed. The list is held by reference, and no
    // other BuildFrame call may come between here and the end of the loop.
    const ke::DrawList& list = rs.BuildFrame();
    for (auto _ : state) target.Draw(list, text);
}

/// Reference: 300 filled circles (radius 25 px, 32 segments, a fan each), one SDL_RenderGeometry call
/// each, with the renderer's default state (no blending).
void NaiveCircles(benchmark::State& state)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (int i = 0; i < 32; ++i)
    {
        // Vertex 0 is the centre and 1 to 32 are the rim. The modulo closes the fan: i = 31 gives
        // the triangle 0, 32, 1. All circles share these 96 indices.
        idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % 32});
    }
    for (auto _ : state)
    {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (int k = 0; k < 300; ++k)
        {
            // Puts 17 circles in a row, 30 px apart, in 18 rows. The centres reach x = 510 and y =
            // 890, so with radius 25 each circle stays inside the 540 x 960 surface.
            float cx = 30 + float(k % 17) * 30, cy = 40 + float(k / 17) * 50;
            v.clear();
            v.push_back({{cx, cy}, {230, 57, 70, 255}, {0, 0}});
            for (int i = 0; i < 32; ++i)
            {
                float t = float(i) * 6.2831853f / 32;
                v.push_back({{cx + 25 * std::cos(t), cy + 25 * std::sin(t)}, {230, 57, 70, 255}, {0, 0}});
            }
            SDL_RenderGeometry(r, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
        }
        // SDL may queue render commands; flushing makes the queued drawing happen within the timed
        // iteration.
        SDL_RenderFlush(r);
    }
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

} // namespace

// Each ArgsProduct call adds its own combinations. Two calls pair each width with its own height
// and give four runs; a single call listing both sizes would also produce mixes such as 540 x
// 1920.
BENCHMARK(RenderFrame)
    ->ArgsProduct({{540}, {960}, {1, 0}})
    ->ArgsProduct({{1080}, {1920}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BuildDrawList)->Unit(benchmark::kMillisecond);
BENCHMARK(RasterOnly)
    ->ArgsProduct({{540}, {960}, {1, 0}})
    ->ArgsProduct({{1080}, {1920}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(NaiveCircles)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
