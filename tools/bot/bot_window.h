// How wide a winning shot's window is: the same shot turned and pulled a little more and a little less,
// each played in the game. A level only a pixel-exact drag wins shows a window of nearly nothing.
#pragma once

#include "bot_plan.h"

namespace kbot
{

struct Window
{
    bool measured = false;
    float angleBelow = 0, angleAbove = 0; ///< degrees either way that still win
    float powerBelow = 0, powerAbove = 0; ///< share of the power either way that still wins
    int delayBelow = 0, delayAbove = 0;   ///< frames of wait either way that still win
};

/// Plays steps around the winning `shot` (each way until one loses) and reports how far it can be off.
Window MeasureWindow(const LevelStart& start, const Shot& shot, Evaluator& evaluator, const Limits& limits);

} // namespace kbot
