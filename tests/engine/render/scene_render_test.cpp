// A whole scene drawn offscreen: shapes, a trail, particles and sprites land where their objects are,
// in the dump and in the pixels; screenshots and dumps come out of the capture; pictures never change
// the game.
#include "render_fixture.h"

#include <SDL2/SDL_image.h>

#include <thread>

#include "engine/app/app.h"
#include "engine/app/backends.h"
#include "engine/render/particle_system.h"
#include "engine/render/sdl_offscreen.h"
#include "engine/render/trail_renderer.h"

using namespace kt;

namespace
{

/// Moves its object along x at a steady speed (a stand-in for a flying hero).
struct Mover : ke::Component
{
    // Units per second of game time. At the harness's 60 steps a second this is 0.1 unit a frame,
    // so 30 frames move the object 3 units.
    float speed = 6;
    void Update() override { transform()->Translate({speed * ke::Game::Current()->time.deltaTime, 0, 0}); }
};

// Compares channel by channel, with `tol` itself still accepted, and leaves alpha out. The
// subtraction runs in int, so a darker `a` gives a negative difference instead of wrapping round.
bool Near(ke::Rgba8 a, ke::Rgba8 b, int tol = 6)
{
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

::testing::AssertionResult PixelIs(const ke::SdlOffscreenTarget& t, ke::Vec2 logical, ke::Color want,
                                   int tol = 6)
{
    // `logical` has y pointing up, as DefaultScreen gives it, so callers can probe by world
    // position whatever the target's size in pixels.
    ke::Rgba8 got = t.PixelAtLogical(logical), w = ke::ToRgba8(want);
    if (Near(got, w, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel at (" << logical.x << ", " << logical.y << ") is " << int(got.r) << "," << int(got.g)
           << "," << int(got.b) << ", wanted " << int(w.r) << "," << int(w.g) << "," << int(w.b);
}

// These colours differ from each other by more than 12 in at least one channel, the widest
// tolerance used below, so a probe can't take one for another. Keep that gap when changing one.
const ke::Color kSky = ke::Color::Hex(0x2B3A67);
const ke::Color kRed = ke::Color::Hex(0xE63946);
const ke::Color kGreen = ke::Color::Hex(0x2EC4B6);
const ke::Color kInk = ke::Color::Hex(0x1E1B2E);
const ke::Color kGold = ke::Color::Hex(0xFFD166);
const ke::Color kCyan = ke::Color::Hex(0x00E5FF);

/// The test scene: a camera, a red box, an outlined green disc, a trail behind a mover and a burst.
struct TestScene
{
    // Plain pointers to components that live in the scene. They own nothing, and they hold no
    // usable value until Make has filled them.
    ke::Camera* camera;
    ke::SpriteRenderer* box;
    ke::SpriteRenderer* disc;
    ke::TrailRenderer* trail;
    ke::ParticleSystem* burst;

    // Places the objects far enough apart that a pixel probe meets only one of them. The box and
    // disc stay above y = 2, the trail stays around y = -5, and after half a second the burst
    // reaches at most 0.75 + 0.2 = 0.95 units from the origin.
    static TestScene Make(ke::Scene& scene)
    {
        TestScene s;
        ke::GameObject* cam = scene.CreateObject("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        s.camera = cam->AddComponent<ke::Camera>();
        s.camera->isMain = true;
        s.camera->backgroundColor = kSky;

        ke::GameObject* box = scene.CreateObject("Box");
        box->transform()->SetPosition({-2, 3, 0});
        s.box = box->AddComponent<ke::SpriteRenderer>();
        s.box->sprite = kt::Square(kRed, 1);

        ke::GameObject* disc = scene.CreateObject("Disc");
        disc->transform()->SetPosition({2, 3, 0});
        disc->transform()->SetLocalScale({2, 2, 1});
        s.disc = disc->AddComponent<ke::SpriteRenderer>();
        s.disc->sprite = kt::Disc(kGreen, 0.5f, 10, kInk); // 2 units across after the scale

        ke::GameObject* runner = scene.CreateObject("Runner");
        runner->transform()->SetPosition({-3, -5, 0});
        runner->AddComponent<Mover>();
        s.trail = runner->AddComponent<ke::TrailRenderer>();
        // Longer than the half second the pixel test runs, so the tail is still whole when the
        // bounds are checked.
        s.trail->time = 1;
        s.trail->startWidth = s.trail->endWidth = 0.5f;
        s.trail->colorGradient = ke::Gradient(kGold, kGold);

        ke::GameObject* fx = scene.CreateObject("Burst");
        fx->transform()->SetPosition({0, 0, -1});
        s.burst = fx->AddComponent<ke::ParticleSystem>();
        // All 40 particles come out at time 0, and their lifetime of 5 s outlasts the test runs,
        // so the count stays exactly 40 unless a test emits more.
        s.burst->bursts = {{0, 40}};
        s.burst->lifetime = {5};
        s.burst->speed = {0.5f, 1.5f};
        s.burst->size = {0.4f};
        // Both ends of the start colour are the same and the gradient is white, so overlapping
        // particles still show plain cyan and a probe needn't know which one is on top.
        s.burst->startColor = s.burst->startColor2 = kCyan;
        s.burst->colorOverLifetime = ke::Gradient(ke::Color::White(), ke::Color::White());
        s.burst->Play();
        return s;
    }
};

} // namespace

TEST_F(RenderTest, TestSceneDrawsWhereItsObjectsAre)
{
    TestScene s = TestScene::Make(scene());
    h.RunFrames(30); // the runner went 3 units to the right
    // Recording has to be on before BuildFrame, because DrawnPaths and Record read the records of
    // the frame it builds.
    rs().SetRecording(true);
    const ke::DrawList& list = rs().BuildFrame();

    // The dump: one record per renderer, in draw order, with bounds in logical pixels.
    EXPECT_EQ(DrawnPaths(), (std::vector<std::string>{"Box", "Disc", "Runner", "Burst"}));
    const ke::DrawRecord* box = Record("Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->kind, "sprite");
    EXPECT_EQ(box->camera, "Main Camera");
    ke::Vec2 bc = DefaultScreen({-2, 3});
    // The box is 1 unit wide, which is 108 logical pixels, so its left edge lies 54 from the
    // centre: 324 - 54 = 270.
    EXPECT_NEAR(box->bounds.x, bc.x - 54, 0.5f);
    EXPECT_NEAR(box->bounds.y, bc.y - 54, 0.5f);
    EXPECT_NEAR(box->bounds.w, 108, 0.5f);
    // The record holds the renderer's tint, which stays white. The red is part of the sprite's own
    // shape.
    EXPECT_EQ(ke::ToRgba8(box->color), ke::ToRgba8(ke::Color::White()));
    const ke::DrawRecord* disc = Record("Disc");
    EXPECT_NEAR(disc->bounds.w, 216, 2.5f); // polygon corners stand a little outside the circle
    EXPECT_NEAR(disc->bounds.center().x, DefaultScreen({2, 3}).x, 0.5f);
    const ke::DrawRecord* trail = Record("Runner");
    EXPECT_EQ(trail->kind, "trail");
    EXPECT_NEAR(trail->bounds.xMax(), DefaultScreen({0, 0}).x, 2.0f); // the head is at x = 0 now
    // The runner starts at -3 but has already moved 0.1 unit when the first sample is taken, so
    // the tail ends at -2.9.
    EXPECT_NEAR(trail->bounds.x, DefaultScreen({-2.9f, 0}).x, 2.0f);  // sampled from the first frame on
    EXPECT_NEAR(trail->bounds.h, 54, 1.0f);
    const ke::DrawRecord* burst = Record("Burst");
    EXPECT_EQ(burst->kind, "particles");
    EXPECT_EQ(s.burst->particleCount(), 40);
    EXPECT_GT(burst->triangles, 40 * 4);
    // Half the width is the fastest particle's path, 1.5 * 0.5 = 0.75 units, plus half its size,
    // 0.2. Doubled and scaled by 108 that is about 205 pixels, with 2 to spare.
    EXPECT_LT(burst->bounds.w, 2 * (1.5f * 0.5f + 0.2f) * 108 + 2); // within the burst's reach after 0.5 s
    EXPECT_GT(list.triangleCount(), 100u);

    // The pixels, at the offscreen size the screenshots use.
    ke::SdlOffscreenTarget target(540, 960);
    ASSERT_TRUE(target.ok());
    target.Draw(list, game().Service<ke::TextService>());
    EXPECT_TRUE(PixelIs(target, {60, 1800}, kSky));
    EXPECT_TRUE(PixelIs(target, bc, kRed));
    // The half width is 54, so (50, 50) is just inside the corner and shows that the shape is a
    // square, while the next probe at 60 is just past the edge.
    EXPECT_TRUE(PixelIs(target, bc + ke::Vec2{50, 50}, kRed));
    EXPECT_TRUE(PixelIs(target, bc + ke::Vec2{60, 0}, kSky));
    ke::Vec2 dc = DefaultScreen({2, 3});
    EXPECT_TRUE(PixelIs(target, dc, kGreen));
    // The scaled radius is 108 and the outline fills 86.4 to 108, so 105 falls in the ink and 112,
    // probed next, falls in the sky.
    EXPECT_TRUE(PixelIs(target, dc + ke::Vec2{105, 0}, kInk, 10)); // the outline: 10 sprite px = 21.6 logical
    EXPECT_TRUE(PixelIs(target, dc + ke::Vec2{0, 112}, kSky));
    EXPECT_TRUE(PixelIs(target, DefaultScreen({-1.5f, -5}), kGold));
    // The trail is 0.5 wide, so it ends 0.25 above its middle line, and this point at 0.5 above
    // must be clear.
    EXPECT_TRUE(PixelIs(target, DefaultScreen({-1.5f, -4.5f}), kSky));
    EXPECT_TRUE(PixelIs(target, DefaultScreen({1, -5}), kSky)); // ahead of the runner
    ke::Vec2 p = DefaultScreen(s.burst->ParticleWorldPosition(7));
    EXPECT_TRUE(PixelIs(target, p, kCyan, 12));
}

TEST_F(RenderTest, BandsOnThreadsGiveTheSamePicture)
{
    TestScene s = TestScene::Make(scene());
    s.burst->startColor2 = ke::Color(1, 1, 1, 0.5f); // some blended particles too
    s.burst->Emit(30);
    ke::CanvasPassDef pass;
    pass.draw = [](ke::CanvasDrawContext& ctx)
    {
        ctx.list.AddText(ctx.text, {ke::FontFace::Bold, 90, ke::Color::White(), 4}, "LEVEL 12", {200, 1010});
        ctx.list.PushClipRect({100, 300, 500, 333});
        // Translucent on purpose: a row drawn twice where two bands meet would blend twice and
        // show up as a difference.
        ctx.list.AddRoundRectFilled({0, 0, 1080, 1920}, 40, ke::Color(1, 0.6f, 0.1f, 0.7f));
        ctx.list.PopClipRect();
    };
    rs().AddCanvasPass(pass);
    h.RunFrames(20);
    const ke::DrawList& list = rs().BuildFrame();
    // The scale is set by the width, 300 / 1080, so the picture is about 533 pixels high and
    // leaves bars of about 53 rows. That is why pixel (150, 2) must be black.
    ke::SdlOffscreenTarget one(300, 640, 1), many(300, 640, 7); // letterboxed: bars above and below
    one.Draw(list, game().Service<ke::TextService>());
    many.Draw(list, game().Service<ke::TextService>());
    ASSERT_EQ(many.threads(), 7);
    int differ = 0;
    // Counts mismatches under exact equality, without the tolerance of Near, and reports them as
    // one number instead of one failure per pixel.
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 300; ++x) differ += !(one.Pixel(x, y) == many.Pixel(x, y));
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(one.Pixel(150, 2), (ke::Rgba8{0, 0, 0, 255})); // a bar
    EXPECT_GE(many.stats().geometryCalls, 7);
}

TEST_F(RenderTest, CaptureWritesScreenshotsAndTheDrawDump)
{
    TestScene::Make(scene());
    ke::CaptureOptions opt;
    opt.screenshotPath = (dir / "last.png").string();
    opt.dumpPath = (dir / "draw.json").string();
    // At 60 steps a second this is 15 frames, so 30 frames give shots at 15 and 30.
    opt.everySeconds = 0.25;
    opt.everyDir = (dir / "shots").string();
    ke::FrameCapture capture(opt);
    capture.Start(game());
    for (int i = 0; i < 30; ++i)
    {
        h.RunFrames(1);
        capture.AfterFrame(game());
    }
    ASSERT_TRUE(capture.Finish(game()));

    std::vector<std::string> shots;
    for (auto& e : fs::directory_iterator(dir / "shots")) shots.push_back(e.path().filename().string());
    // Directory iteration has no guaranteed order, so the names are sorted before comparing.
    std::sort(shots.begin(), shots.end());
    EXPECT_EQ(shots, (std::vector<std::string>{"frame_000015.png", "frame_000030.png"}));

    SDL_Surface* png = IMG_Load((dir / "last.png").string().c_str());
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    // RGBA32 puts the bytes in R, G, B, A order on any platform, whatever format the PNG was
    // loaded in, so the pixel can be read by byte index.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    ke::Vec2 bc = DefaultScreen({-2, 3});
    // The image is half the logical size and its rows run downwards, so y is flipped: the box
    // centre (324, 1284) becomes pixel (162, 318).
    int x = int(bc.x * 0.5f), y = int((1920 - bc.y) * 0.5f);
    // Rows are stepped by `pitch`, which counts bytes and may include padding, not by width * 4.
    const uint8_t* px = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    EXPECT_TRUE(Near({px[0], px[1], px[2], px[3]}, ke::ToRgba8(kRed)));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);

    std::ifstream in(dir / "draw.json");
    ke::Json j = ke::Json::parse(in);
    EXPECT_EQ(j["frame"], 30);
    ASSERT_EQ(j["records"].size(), 4u);
    EXPECT_EQ(j["records"][0]["path"], "Box");
    EXPECT_EQ(j["records"][0]["sprite"], "square");
    EXPECT_EQ(j["records"][0]["color"], "#FFFFFFFF");
    EXPECT_NEAR(j["records"][0]["bounds"]["x"].get<float>(), bc.x - 54, 0.2f);
    EXPECT_EQ(j["records"][2]["kind"], "trail");

    // A dump that cannot be written fails the finish, with a message.
    ke::CaptureOptions badOpt;
    // The parent folders are never created, so opening the file for writing fails.
    badOpt.dumpPath = (dir / "no" / "such" / "dir" / "draw.json").string();
    ke::FrameCapture bad(badOpt);
    bad.Start(game());
    h.RunFrames(1);
    EXPECT_FALSE(bad.Finish(game()));
    EXPECT_TRUE(h.log().Contains("cannot write"));
}

TEST_F(RenderTest, TheDumpReplacesBytesThatAreNotText)
{
    TestScene s = TestScene::Make(scene());
    s.box->gameObject()->SetName("Box\xff\xfe");
    rs().SetRecording(true);
    rs().BuildFrame();
    ke::Json j = ke::Json::parse(rs().DumpJson());
    // Neither byte can occur in UTF-8, and each one becomes its own U+FFFD, written EF BF BD.
    // Parsing the dump first also shows that it is still valid JSON.
    EXPECT_EQ(j["records"][0]["path"], "Box\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(RenderDeterminism, PicturesNeverChangeTheGame)
{
    ke::RegisterEngineTypes();
    // Runs the same seeded game with or without periodic screenshots and returns its end state as
    // floats. The two runs differ only in the capture options.
    auto run = [](bool pictures)
    {
        ke::AppOptions o;
        o.headless = true;
        o.frames = 90;
        o.seed = 7;
        o.memoryStore = true;
        ke::App app(o);
        ke::CaptureOptions c;
        if (pictures)
        {
            c.everySeconds = 0.2;
            c.everyDir =
                (fs::path(::testing::TempDir()) / ("kest_det_" + std::to_string(::getpid()))).string();
        }
        app.SetBackend(std::make_unique<ke::HeadlessBackend>(c));
        TestScene s;
        {
            // The game is made current just while the scene is built. `s` is declared outside this
            // block so that its components can be read after the run.
            ke::GameScope scope(app.game());
            app.game().log.SetConsoleEcho(false);
            s = TestScene::Make(app.game().scene);
            // Keeps new particles coming during the run, so a random number used up by drawing
            // would also shift the particles born later.
            s.burst->rate = 20;
            s.burst->loop = true;
        }
        EXPECT_EQ(app.Run(), 0);
        ke::GameScope scope(app.game());
        std::vector<float> state;
        for (int i = 0; i < s.burst->particleCount(); ++i)
        {
            ke::Vec2 p = s.burst->ParticleWorldPosition(i);
            state.push_back(p.x);
            state.push_back(p.y);
        }
        // The next random number reveals whether drawing used any. Dropping 8 bits leaves 24,
        // which a float holds exactly, so no difference is lost to rounding.
        state.push_back(float(app.game().random.NextU32() >> 8));
        state.push_back(s.trail->transform()->position().x);
        if (pictures) fs::remove_all(c.everyDir);
        return state;
    };
    std::vector<float> without = run(false), with = run(true);
    // Guards against comparing nearly empty states: with two floats per particle and two more at
    // the end, over 80 means at least 40 particles.
    EXPECT_GT(without.size(), 80u);
    EXPECT_EQ(without, with);
}

TEST(RenderInstances, GamesOnThreadsDrawTheSamePictures)
{
    // Registration happens once, before any thread starts. After that each thread works with its
    // own harness, target and output vector.
    ke::RegisterRenderTypes();
    // Each thread runs its own game with text, particles and a trail and draws it offscreen.
    auto draw = [](std::vector<ke::Rgba8>& out)
    {
        kt::Harness h({5});
        TestScene::Make(h.scene());
        ke::CanvasPassDef pass;
        pass.draw = [](ke::CanvasDrawContext& ctx)
        {
            for (int i = 0; i < 8; ++i)
                ctx.list.AddText(ctx.text, {ke::FontFace::Bold, 50, ke::Color::White(), 4},
                                 "GOLD " + std::to_string(i), {40, 1880 - 60 * float(i)});
        };
        ke::RenderSystem& rs = h.game().Service<ke::RenderSystem>();
        rs.AddCanvasPass(pass);
        ke::SdlOffscreenTarget target(270, 480, 2);
        // Builds and draws after every step, not just at the end, so the two threads have many
        // chances to overlap in layout, text and drawing.
        for (int f = 0; f < 20; ++f)
        {
            h.RunFrames(1);
            target.Draw(rs.BuildFrame(), h.game().Service<ke::TextService>());
        }
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 270; ++x) out.push_back(target.Pixel(x, y));
    };
    std::vector<ke::Rgba8> a, b, alone;
    std::thread t1([&] { draw(a); }), t2([&] { draw(b); });
    t1.join();
    t2.join();
    // The reference is drawn after both threads have joined, with no other game running, so
    // anything shared between games would show as a difference from it.
    draw(alone);
    EXPECT_TRUE(a == alone);
    EXPECT_TRUE(b == alone);
}
