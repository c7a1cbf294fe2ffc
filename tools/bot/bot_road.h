// The road through the screens: a fresh profile plays main-mode levels 1 … N from the hall, as a player
// does. It presses the hall's start button, aims and shoots each level (planned like any other level:
// the candidates replay the whole road so far), presses the over screen's continue button, and stops
// once the level after the last can be aimed. Every press goes through the real hit test; the game
// states it passes are kept for the report.
#pragma once

#include <string>
#include <vector>

#include "bot_run.h"

namespace kbot
{

struct RoadReport
{
    std::vector<LevelReport> levels; ///< one per level asked for; those never reached are Failed
    int next = 0;                    ///< the level after the last one asked for
    int loaded = 0;                  ///< the level the game loads after the last (past the table: its last)
    bool reachedNext = false;        ///< that level's hero could be aimed
    std::string why;                 ///< why the road stopped short of that
    std::vector<kest::GameStatus> nextStates; ///< states from the last continue until the road ended
    std::vector<kest::GameStatus> states;     ///< every state passed, from the boot
    std::string record;                       ///< the script of the whole road, when recorded
    std::vector<std::string> screens;         ///< the reward screens answered, in order
    int gold = 0;                             ///< the gold at the end
    std::vector<std::string> unlocked;        ///< skins, weapons and effects owned at the end, by key
};

/// Whether `levels` can be played from the hall of a fresh profile: 1, 2, … N in order. The reason
/// when not.
bool CheckRoadLevels(const std::vector<int>& levels, std::string& why);

/// Plays `levels` (see CheckRoadLevels) from the hall with candidates on `evaluator`'s threads. With a
/// record folder the whole road goes to road.script there.
RoadReport RunRoad(const std::vector<int>& levels, Evaluator& evaluator, const RunOptions& options);

/// "Hall → Loading → Play" (the names of the states, in order).
std::string StatesText(const std::vector<kest::GameStatus>& states);

} // namespace kbot
