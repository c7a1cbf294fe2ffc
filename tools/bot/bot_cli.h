// The kest-bot command line and its report.
#pragma once

#include <string>
#include <vector>

#include "bot_road.h"

namespace kbot
{

struct BotCommandLine
{
    std::string mode = "main";
    std::vector<int> levels; ///< in the order given
    bool json = false;
    uint64_t seed = 1;
    double maxSeconds = 60; ///< planning budget per level, wall seconds
    int jobs = 0;           ///< 0: the machine's cores
    std::string recordDir;
    std::string screenshotDir;
    std::string eventsFile; ///< --events: the real runs' analytics events
    bool throughUi = false; ///< play from the hall, through the screens
    bool window = false;    ///< --window: measure each winning shot's window
    int soak = 0;           ///< --soak N: one long session of N levels (bot_soak.h)
    bool help = false;
};

/// Parses argv[1..]; false with a one-line reason in `error`.
bool ParseBotCommandLine(const std::vector<std::string>& args, BotCommandLine& out, std::string& error);
/// Levels like "1-15", "3" or "1,4-6"; false with the reason in `error`.
bool ParseLevels(const std::string& text, std::vector<int>& out, std::string& error);
/// Makes the --record and --screenshots folders and proves a file can be written in each; false
/// with the folder named in `error`.
bool CheckOutputFolders(const BotCommandLine& cl, std::string& error);
std::string BotHelpText();

/// One line per level ("level 2: won, 1 star, 1 shot, 6.4 game s, planning 0.3 s (7 candidates, 1290
/// frames)").
std::string ReportLine(const LevelReport& r);
/// "N won, M lost" (every level not won counts as lost).
std::string SummaryLine(const std::vector<LevelReport>& reports);
/// The whole report as JSON; `road` is the run through the screens, when it was one. Only the
/// wall-clock fields (planSeconds, wallSeconds) differ between runs, whatever the number of threads.
std::string ReportJson(const BotCommandLine& cl, const std::vector<LevelReport>& reports, double wallSeconds,
                       const RoadReport* road = nullptr);
/// The lines a run through the screens ends with: where it arrived and every state it passed.
std::string RoadLines(const RoadReport& road);

} // namespace kbot
