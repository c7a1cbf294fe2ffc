// One level played for real: a fresh instance reaches the aim, the planner finds the shot, the same
// instance fires it and plays on to the level over screen, which says whether the level was won. A
// watchdog reports a level that neither ends nor moves on. The winning steps can be written as a script
// for `kest --script`, and a picture taken at the decisive moment.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "interfaces/game_status.h"

#include "bot_plan.h"
#include "bot_window.h"

namespace kbot
{

struct RunOptions
{
    uint64_t seed = 1;
    std::string assets; ///< the asset folder (empty: $KEST_ASSETS, else the source tree's)
    PlanOptions plan;
    std::string recordDir;     ///< write level_NN.script for each won level here
    std::string screenshotDir; ///< write level_NN.png at the decisive moment here
    std::string eventsFile;    ///< append the real runs' analytics events here
    int stallFrames = 10 * 60; ///< frames without any change before a level counts as stuck
    int overSeconds = 20;      ///< seconds past the level timer for the over screen to come
    bool window = false;       ///< measure how far off the winning shot may be
};

enum class Verdict
{
    Won,
    Lost,
    Missing, ///< the level does not exist (yet)
    Stuck,   ///< neither ended nor moved on within its limit
    Failed,  ///< the game or a step failed
};

const char* VerdictName(Verdict v);

struct LevelReport
{
    int level = 0;
    Verdict verdict = Verdict::Failed;
    std::string why; ///< for anything but a win (and a note when the run differed from the plan)
    int stars = 0;
    int shots = 0;            ///< drags made in the real run
    double gameSeconds = 0;   ///< from choosing the level to its over screen
    double flightSeconds = 0; ///< won: game seconds from the release to the last kill
    Plan plan;
    Window window;                        ///< with --window, for a planned win
    bool touchedWall = false;             ///< the real flight met a wall before the last kill (see Outcome)
    std::string record;                   ///< the script written, if any
    std::string screenshot;               ///< the picture written, if any
    bool outputFailed = false;            ///< a script or picture asked for could not be written (see why)
    std::vector<kest::GameStatus> states; ///< played through the screens: the states it passed
};

/// Plays main-mode `level` with candidates on `evaluator`'s threads.
LevelReport RunLevel(int level, Evaluator& evaluator, const RunOptions& options);

/// Plays each of `levels` as RunLevel does, as many side by side as the evaluator has threads (each
/// level is its own instance with its own seed, so a report does not depend on what else runs; with an
/// events file, one at a time, so that the file lists the levels' events in order). The
/// reports come back in the order of `levels`; `done`, when given, gets each one in that order as soon
/// as it and every level before it are finished.
std::vector<LevelReport> RunLevels(const std::vector<int>& levels, Evaluator& evaluator,
                                   const RunOptions& options,
                                   const std::function<void(const LevelReport&)>& done = {});

/// Fires `shot` in `game` (which stands at `start`) and plays on until the over screen gives its
/// verdict or the watchdog gives up; fills the verdict, stars, shots, game seconds, wall contact and
/// screenshot of `r`.
void PlayShot(BotGame& game, const LevelStart& start, const Shot& shot, const RunOptions& options,
              LevelReport& r);

} // namespace kbot
