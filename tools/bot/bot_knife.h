// The knife mode for the bot: the same road as the dart mode's — start the level from the level list,
// click away what covers the play field, wait until she can aim, plan each throw by playing candidates
// in fresh instances that replay the real run's steps, drag through the real knife screen. A throw is
// an angle and a power (the main mode's slingshot drag); its candidate is decided once the knife has
// come to rest and her strikes have ended (the next aim opens), or the level is decided.
#pragma once

#include <string>

#include "bot_run.h"

namespace kbot
{

/// Boots `game`, starts knife level `level` and plays until a drag throws (clicking through what covers
/// the play field). Fills `out`; `why` explains anything but Ready.
StartResult ReachKnife(BotGame& game, int level, const Limits& limits, LevelStart& out, std::string& why);
/// Plays the knife level in `game` until a drag throws; Failed when the level ends first or another
/// level is in play.
StartResult AwaitKnife(BotGame& game, int level, const Limits& limits, LevelStart& out, std::string& why);

/// Watches one knife from its release until its strikes have ended or the level is decided.
class KnifeWatch
{
public:
    KnifeWatch(BotGame& game, const Limits& limits);
    /// Checks the game after a frame; true once decided (then outcome() holds).
    bool Decided();
    const Outcome& outcome() const { return out_; }
    void Launched();
    bool launched() const { return launchFrame_ >= 0; }
    /// She has knives left and the level goes on: the next aim is open.
    bool TurnPasses() const { return turnPasses_; }

private:
    BotGame& game_;
    Limits limits_;
    Outcome out_;
    int startEnemies_ = 0;
    int64_t launchFrame_ = -1;
    bool thrown_ = false, turnPasses_ = false;
};

/// Waits the shot's delay, then drags. False when a step failed.
bool FireKnife(BotGame& game, const LevelStart& start, const Shot& shot, KnifeWatch& watch,
               std::string& error);
/// Runs `shot` from `start` in a fresh instance and reports what its knife did.
Outcome SimulateKnife(const LevelStart& start, const Shot& shot, const Limits& limits,
                      std::shared_ptr<ke::AssetPool> pool = nullptr);
/// Searches the best throw for the knife level standing at `start`: a win, else the most kills.
Plan PlanKnife(const LevelStart& start, Evaluator& evaluator, const PlanOptions& options);

/// Plays the knife level standing at its first aim in `game` to its over screen, a planned throw at a
/// time; fills the verdict, stars, throws, seconds, plan and screenshot of `r`.
void PlayKnifeLevel(BotGame& game, LevelStart first, Evaluator& evaluator, const RunOptions& options,
                    LevelReport& r);
/// Plays knife-mode `level` from the level list.
LevelReport RunKnifeLevel(int level, Evaluator& evaluator, const RunOptions& options);

} // namespace kbot
