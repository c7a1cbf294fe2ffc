// The `kest` program: parses the command line, builds the game instance and runs it.
#include <cstdio>

#include "engine/app/app.h"
#include "engine/app/backends.h"
#include "main/cli.h"

int main(int argc, char** argv)
{
    kest::CommandLine cl;
    std::string error;
    if (!kest::ParseCommandLine({argv + 1, argv + argc}, cl, error))
    {
        std::fprintf(stderr, "kest: %s\n", error.c_str());
        return 2;
    }
    if (cl.help)
    {
        std::fputs(kest::HelpText().c_str(), stdout);
        return 0;
    }
    ke::App app(cl.app);
    if (cl.app.headless)
        app.SetBackend(std::make_unique<ke::HeadlessBackend>(cl.capture));
    else
    {
        auto window = ke::WindowBackend::Create(ke::WindowOptions{}, cl.capture, error);
        if (!window)
        {
            std::fprintf(stderr, "kest: %s\n", error.c_str());
            return 2;
        }
        app.SetBackend(std::move(window));
    }
    return app.Run();
}
