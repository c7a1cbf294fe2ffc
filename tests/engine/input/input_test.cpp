#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "support/harness.h"

using namespace ke;

struct InputTest : ::testing::Test
{
    kt::Harness h;
    Input& in = h.game().Service<Input>();
};

TEST_F(InputTest, FedEventsApplyAtTheNextFrame)
{
    in.FeedPointerDown({100, 200});
    EXPECT_FALSE(in.GetPointer());
    h.RunFrames(1);
    EXPECT_TRUE(in.GetPointer());
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_EQ(in.pointerPosition(), (Vec2{100, 200}));
    h.RunFrames(1);
    EXPECT_TRUE(in.GetPointer());
    EXPECT_FALSE(in.GetPointerDown()); // only the frame it went down
    EXPECT_TRUE(in.pointerSamples().empty());

    in.FeedPointerMove({110, 210});
    in.FeedPointerUp({120, 220});
    h.RunFrames(1);
    EXPECT_FALSE(in.GetPointer());
    EXPECT_TRUE(in.GetPointerUp());
    ASSERT_EQ(in.pointerSamples().size(), 2u);
    EXPECT_EQ(in.pointerSamples()[0].phase, PointerPhase::Move);
    EXPECT_EQ(in.pointerSamples()[1].phase, PointerPhase::Up);
    EXPECT_EQ(in.PointerPosition(kMousePointer), (Vec2{120, 220}));
}

TEST_F(InputTest, DownAndUpInOneFrameAndStrayEvents)
{
    // A tap inside one frame: both show, in order, and the pointer ends up free.
    in.FeedPointerDown({5, 5});
    in.FeedPointerUp({5, 5});
    h.RunFrames(1);
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_FALSE(in.GetPointer());
    EXPECT_EQ(in.pointerSamples().size(), 2u);

    // An up of a free pointer is dropped; a second down of a held pointer is a move.
    in.FeedPointerUp({1, 1});
    h.RunFrames(1);
    EXPECT_TRUE(in.pointerSamples().empty());
    in.FeedPointerDown({2, 2});
    in.FeedPointerDown({3, 3});
    h.RunFrames(1);
    ASSERT_EQ(in.pointerSamples().size(), 2u);
    EXPECT_EQ(in.pointerSamples()[1].phase, PointerPhase::Move);

    // Pointers are separate.
    in.FeedPointerDown({50, 50}, 2);
    h.RunFrames(1);
    EXPECT_TRUE(in.GetPointer(2));
    EXPECT_TRUE(in.GetPointer(kMousePointer));
    EXPECT_FALSE(in.GetPointerDown(kMousePointer));
}

TEST_F(InputTest, KeysGoDownForOneFrame)
{
    in.FeedKeyDown(Key::Escape);
    h.RunFrames(1);
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKey(Key::Escape));
    EXPECT_FALSE(in.GetKeyDown(Key::Back));
    h.RunFrames(1);
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKey(Key::Escape));
    in.FeedKeyUp(Key::Escape);
    in.FeedKeyDown(Key::Escape); // released and pressed again in one frame: a new press
    h.RunFrames(1);
    EXPECT_TRUE(in.GetKeyUp(Key::Escape));
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    in.FeedKeyDown(Key::None); // ignored
    h.RunFrames(1);
}

TEST(Keys, NamesRoundTrip)
{
    for (int k = 1; k < int(Key::Count); ++k)
        EXPECT_EQ(KeyFromName(KeyName(Key(k))), Key(k)) << KeyName(Key(k));
    EXPECT_EQ(KeyFromName("esc"), Key::Escape);
    EXPECT_EQ(KeyFromName("ESCAPE"), Key::Escape);
    EXPECT_EQ(KeyFromName("enter"), Key::Return);
    EXPECT_EQ(KeyFromName("7"), Key::Num7);
    EXPECT_EQ(KeyFromName("f11"), Key::F11);
    EXPECT_EQ(KeyFromName(""), Key::None);
    EXPECT_EQ(KeyFromName("Hyper"), Key::None);
}

TEST_F(InputTest, SdlEventsMapIntoLogicalPixels)
{
    // A window of 540 x 960 points showing the 1080 x 1920 screen at half size.
    SdlInput sdl([](float x, float y) { return Vec2{x * 2, 1920 - y * 2}; });
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 270;
    e.button.y = 100;
    EXPECT_TRUE(sdl.Handle(e, in));
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 300;
    e.motion.y = 120;
    sdl.Handle(e, in);
    // Right button and touch-made mouse events are not the pointer.
    SDL_Event r{};
    r.type = SDL_MOUSEBUTTONUP;
    r.button.button = SDL_BUTTON_RIGHT;
    sdl.Handle(r, in);
    r.button.button = SDL_BUTTON_LEFT;
    r.button.which = SDL_TOUCH_MOUSEID;
    sdl.Handle(r, in);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_AC_BACK;
    sdl.Handle(k, in);
    k.key.keysym.sym = SDLK_ESCAPE;
    k.key.repeat = 1; // auto-repeat is no new press
    sdl.Handle(k, in);
    SDL_Event q{};
    q.type = SDL_QUIT;
    EXPECT_FALSE(sdl.Handle(q, in));
    h.RunFrames(1);
    EXPECT_TRUE(in.GetPointer());
    EXPECT_EQ(in.pointerPosition(), (Vec2{600, 1680}));
    ASSERT_EQ(in.pointerSamples().size(), 2u);
    EXPECT_EQ(in.pointerSamples()[0].position, (Vec2{540, 1720}));
    EXPECT_TRUE(in.GetKeyDown(Key::Back));
    EXPECT_FALSE(in.GetKey(Key::Escape));

    // Fingers get pointer ids from 1, reused once lifted (no window: coordinates stay normalised).
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    sdl.Handle(f, in);
    h.RunFrames(1);
    EXPECT_TRUE(in.GetPointer(1));
    EXPECT_EQ(in.PointerPosition(1), (Vec2{1, 1919.5f}));
    f.type = SDL_FINGERUP;
    sdl.Handle(f, in);
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 91;
    sdl.Handle(f, in);
    h.RunFrames(1);
    EXPECT_TRUE(in.GetPointerUp(1));
    EXPECT_TRUE(in.GetPointerDown(1)); // the new finger took the free slot
}
