// The `kest` program: parses the command line, builds the game instance and runs it.
#include <cstdio>

#include "engine/app/app.h"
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
    if (!cl.app.headless)
    {
        std::fprintf(stderr, "kest: this build has no window yet; run with --headless\n");
        return 2;
    }
    ke::App app(cl.app);
    return app.Run();
}
