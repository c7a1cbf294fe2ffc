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
    bool trace = false;       ///< --trace: print every game-state change and dispatched event id
    int mode = 0;             ///< --mode: 0 main, 1 dart, 2 knife (the game's mode numbers)
    bool noAD = false;        ///< --no-ad: no adverts; rewarded-video rewards are granted at once
    int level = 0;            ///< --level: the 1-based level to start after the first frame; 0 for the hall
    std::string analyticsUrl; ///< --analytics-url: the collector the analytics events are POSTed to
    std::string
        adConfigUrl; ///< --ad-config-url: the ad rules' server ("https://host[:port]"); none: packed copy
    std::string adCaFile; ///< --ad-ca-file: PEM certificates the rule download trusts
};

/// Parses argv[1..]; on a bad option or value returns false with a one-line message in `error`.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);
/// The --help text.
std::string HelpText();

} // namespace kest
