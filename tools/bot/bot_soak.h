// The soak: one long session of main-mode levels played through the screens, as a restless player
// would — mostly winning and going on, sometimes losing on purpose and retrying or skipping by video,
// taking the triple gold, going back to replay a level won before — while the two stand-in ad networks
// fail to fill, fail to show, never answer, or close before their reward, chosen at random from the
// seed for each level. Every winning shot is planned once per level, before the session starts, in an
// instance of its own, and then fired in the session. The report counts what happened and the memory the
// process held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bot_run.h"

namespace kbot
{

struct SoakReport
{
    int played = 0;         ///< levels played to their over screen
    int wins = 0;           ///< of those, won
    int losses = 0;         ///< of those, lost (on purpose, or a planned shot that missed here)
    int stuck = 0;          ///< levels that neither could be played nor ended (the soak stops at the first)
    int retries = 0;        ///< the over screen's retry pressed
    int replays = 0;        ///< an earlier level chosen again, as the level list does
    int videos = 0;         ///< rewarded videos asked for (triple gold, skip)
    int adsClosed = 0;      ///< full-screen adverts closed by the player
    int adsStacked = 0;     ///< times a full-screen advert was shown over another one still showing
    int adsFailing = 0;     ///< levels played with at least one network set to fail, time out or close early
    int rewardScreens = 0;  ///< presses answering chest rooms, shops and offers
    int states = 0;         ///< game-state changes passed
    int64_t frames = 0;     ///< game frames run by the session
    long rssAfter100Kb = 0; ///< resident set after the 100th level (0: fewer were played)
    std::vector<long> rssEvery100Kb; ///< resident set after each hundredth level
    long finalRssKb = 0;
    long peakRssKb = 0;
    std::string why; ///< why the soak stopped early ("" when it played every level)
};

/// Plays `levels` levels from the hall of a fresh profile (see the file comment); the session's seed
/// and the chaos both come from `options.seed`.
SoakReport RunSoak(int levels, Evaluator& evaluator, const RunOptions& options);

/// The report's lines, for the console.
std::string SoakLines(const SoakReport& r);

} // namespace kbot
