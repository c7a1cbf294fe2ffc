// The window backend on SDL's dummy video driver (no display needed): it opens, publishes its
// letterbox, hands events to listeners, draws frames and ends the run when the window is closed.
#include "render_fixture.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/render/display.h"
#include "engine/render/sdl_window.h"

using namespace kt;

TEST_F(RenderTest, WindowOpensDrawsAndClosesOnQuit)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string err;
    ke::WindowOptions opt;
    opt.width = 600; // wider than portrait: bars left and right
    opt.height = 960;
    opt.vsync = false;
    auto window = ke::SdlWindow::Create(opt, err);
    ASSERT_TRUE(window) << err;
    MakeCamera();
    AddSprite("Box", {0, 0, 0}, Square(ke::Color::Hex(0xE63946)));
    window->Start(game());
    EXPECT_TRUE(rs().frameWanted());
    const ke::Display& d = game().Service<ke::Display>();
    EXPECT_TRUE(d.hasWindow());
    EXPECT_NEAR(d.letterbox().scale, 0.5f, 1e-4f);
    EXPECT_NEAR(d.letterbox().offset.x, 30, 1e-3f);
    EXPECT_NEAR(d.letterbox().WindowToLogical({300, 480}).x, 540, 1e-3f);

    int seen = 0;
    game().Service<ke::SdlEventHub>().Add([&](const SDL_Event& e) { seen += e.type == SDL_USEREVENT; });
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    EXPECT_TRUE(window->PumpEvents(game()));
    EXPECT_EQ(seen, 1);
    h.RunFrames(1);
    window->Present(game());
    EXPECT_GT(rs().frame().triangleCount(), 0u);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->PumpEvents(game()));
    window.reset();
    unsetenv("SDL_VIDEODRIVER");
}
