// The window backend on SDL's dummy video driver (no display needed): it opens, publishes its
// letterbox, hands events to listeners, draws frames and ends the run when the window is closed. And a
// window on an X server without direct rendering (Xvfb).
#include "render_fixture.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

namespace
{

/// An Xvfb server on a free display, stopped with the object; display() is empty when none could start.
/// Servers started side by side by other tests may race for a display number and one of them exits, so
/// a server counts as started once a client has connected to it, and a lost race is run again.
class Xvfb
{
public:
    Xvfb()
    {
        for (int attempt = 0; attempt < 5 && display_.empty(); ++attempt)
            if (!Start()) Stop();
    }
    ~Xvfb() { Stop(); }
    const std::string& display() const { return display_; }

private:
    bool Start()
    {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0)
        {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x1000x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[16] = {};
        ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : 0;
        close(fds[0]);
        std::string name;
        for (ssize_t i = 0; i < n && buf[i] != '\n'; ++i) name += buf[i];
        if (name.empty()) return false;
        name.insert(0, ":");
        for (int i = 0; i < 100; ++i)
        {
            if (Display* d = XOpenDisplay(name.c_str()))
            {
                XCloseDisplay(d);
                display_ = name;
                return true;
            }
            if (waitpid(pid_, nullptr, WNOHANG) == pid_)
            {
                pid_ = -1;
                return false;
            }
            usleep(20000);
        }
        return false;
    }
    void Stop()
    {
        if (pid_ > 0) kill(pid_, SIGTERM), waitpid(pid_, nullptr, 0);
        pid_ = -1;
        display_.clear();
    }

    pid_t pid_ = -1;
    std::string display_;
};

bool GlMapped()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libGL") != std::string::npos || line.find("_dri.so") != std::string::npos) return true;
    return false;
}

} // namespace

// An X server without direct rendering leaves GL only Mesa's software driver, which costs more memory
// than the whole game: the window draws with our rasteriser on SDL's software renderer, and no GL
// library is loaded at all.
TEST_F(RenderTest, WindowWithoutDirectRenderingKeepsGlOut)
{
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start (scripts/setup installs it)";
    const char* oldDisplay = std::getenv("DISPLAY");
    std::string saved = oldDisplay ? oldDisplay : "";
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(std::getenv("SDL_RENDER_DRIVER"), nullptr) << "a chosen render driver bypasses the probe";
    std::string err;
    ke::WindowOptions opt;
    opt.vsync = false;
    opt.pace = false;
    auto window = ke::SdlWindow::Create(opt, err);
    ASSERT_TRUE(window) << err;
    EXPECT_FALSE(window->accelerated());
    MakeCamera();
    AddSprite("Box", {0, 0, 0}, Square(ke::Color::Hex(0xE63946)));
    window->Start(game());
    h.RunFrames(1);
    window->Present(game());
    EXPECT_GT(window->stats().triangles, 0);
    EXPECT_FALSE(GlMapped());
    window.reset();
    unsetenv("SDL_VIDEODRIVER");
    if (oldDisplay)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
}
