// Aims through what is not an enemy: the level's objects (a crate to blow, a bow to fire, a rope to
// cut, a box to push, a plate to press, a bumper or platform to use) and, in a coin level, its coins.
// Only points the scene shows are used, never anything a level's file says about its solution.
#pragma once

#include <vector>

#include "bot_shot.h"

namespace kbot
{

struct LevelStart;

/// The level as the planner aims at it: in a coin level the coins stand in for the enemies (reached
/// as her body reaches a coin), so the forecast and the arcs through enemies rank shots by coins.
LevelStart AimView(const LevelStart& start);

/// Whether something of the level moves on its own before she flies (a patrol, a thrower, a
/// platform), so the wait before the drag matters.
bool Timed(const LevelStart& start);

/// The longest wait before the drag worth trying, in frames: `least`, or one round trip of the
/// slowest moving object, up to 8 s.
int LongestWait(const LevelStart& start, int least);

/// Arcs through every object of the level (where a moving one will be when she arrives), breadth
/// first: the plain arc through each, then steeper and flatter ones; each after a few waits when the
/// level is timed.
std::vector<Shot> ObjectSeeds(const LevelStart& start, int maxDelay, int dragFrames);

} // namespace kbot
