// The dart mode for the bot: the same road as the main mode's — start the level from the level list,
// click away what covers the play field, wait until she can aim, plan each throw by playing candidates
// in fresh instances that replay the real run's steps, drag through the real dart screen — with a dart
// for the flight: a throw is an angle (and a wait before the drag), its candidate is decided once the
// dart has ended, and a level takes as many throws as it needs and has darts for.
#pragma once

#include <string>

#include "bot_run.h"

namespace kbot
{

/// Logical pixels the finger moves for a throw (only the direction counts).
inline constexpr float kDartPull = 250;

/// The drag that throws a dart at `angle` degrees from `anchor`: the finger moves the other way.
DragLine DartDragFor(float angle, ke::Vec2 anchor, int frames);

/// Boots `game`, starts dart level `level` and plays until a drag throws (clicking through what covers
/// the play field). Fills `out`; `why` explains anything but Ready.
StartResult ReachThrow(BotGame& game, int level, const Limits& limits, LevelStart& out, std::string& why);
/// Plays the dart level in `game` until a drag throws; Failed when the level ends first or another
/// level is in play.
StartResult AwaitThrow(BotGame& game, int level, const Limits& limits, LevelStart& out, std::string& why);

/// Watches one dart from its release until it has ended (and what it set off has settled) or the level
/// is decided.
class DartWatch
{
public:
    DartWatch(BotGame& game, const Limits& limits);
    /// Checks the game after a frame; true once decided (then outcome() holds).
    bool Decided();
    const Outcome& outcome() const { return out_; }
    void Launched();
    bool launched() const { return launchFrame_ >= 0; }
    /// She has darts left and the level goes on: the next aim follows.
    bool TurnPasses() const { return turnPasses_; }

private:
    void Track();

    BotGame& game_;
    Limits limits_;
    Outcome out_;
    int startEnemies_ = 0;
    int64_t launchFrame_ = -1, endedFrame_ = -1;
    double launchTime_ = 0;
    bool thrown_ = false, bounced_ = false, turnPasses_ = false;
    ke::Vec2 lastVelocity_{};
};

/// Waits the shot's delay, then drags. False when a step failed.
bool FireDart(BotGame& game, const LevelStart& start, const Shot& shot, DartWatch& watch, std::string& error);
/// Runs `shot` from `start` in a fresh instance and reports what its dart did.
Outcome SimulateDart(const LevelStart& start, const Shot& shot, const Limits& limits,
                     std::shared_ptr<ke::AssetPool> pool = nullptr);
/// Searches the best throw for the dart level standing at `start`: a win, else the most kills.
Plan PlanThrow(const LevelStart& start, Evaluator& evaluator, const PlanOptions& options);

/// Plays the dart level standing at its first aim in `game` (at `first`) to its over screen, a planned
/// throw at a time; fills the verdict, stars, throws, seconds, plan and screenshot of `r`.
void PlayDartLevel(BotGame& game, LevelStart first, Evaluator& evaluator, const RunOptions& options,
                   LevelReport& r);
/// Plays dart-mode `level` from the level list.
LevelReport RunDartLevel(int level, Evaluator& evaluator, const RunOptions& options);

} // namespace kbot
