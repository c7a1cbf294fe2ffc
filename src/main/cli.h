// The `kest` command line: a table of options, parsed into the program's settings.
#pragma once

#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/render/sdl_offscreen.h"

namespace kest
{

struct CommandLine
{
    ke::AppOptions app;
    ke::CaptureOptions capture; ///< --screenshot, --screenshot-every, --dump-draw
    bool help = false;
    bool trace = false; ///< --trace: print every game-state change and dispatched event id
};

/// Parses argv[1..]; on a bad option or value returns false with a one-line message in `error`.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);
/// The --help text.
std::string HelpText();

} // namespace kest
