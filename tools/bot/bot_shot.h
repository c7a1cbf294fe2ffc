// Shots: what the bot plans (a launch angle, a power and a delay before the drag) and the drag that
// makes the game's drag screen launch it — a straight pull the other way, long enough that the screen's
// drag begins at its first move.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace kbot
{

/// One planned launch.
struct Shot
{
    float angle = 0; ///< launch direction in degrees, counter-clockwise from +x
    float power = 0; ///< the drag screen's power (0 … the hero's DistanceMax)
    int delay = 0;   ///< frames to wait, once she can be aimed, before the finger goes down
};

/// The drag screen's tuning, read from the game (its user record and the hero).
struct DragTuning
{
    float mouseOffset = 1.2f;  ///< power per 100 pixels of pull
    float distanceMax = 4;     ///< the power cap
    float throwSpeed = 4;      ///< launch speed per unit of power
    float dragThreshold = 10;  ///< pixels before the UI starts a drag
    int dragFrames = 15;       ///< frames the finger moves
    ke::Vec2 anchor{540, 900}; ///< where the finger goes down (logical pixels)
};

/// A script drag: press at `from`, move evenly to `to` over `frames` frames, release.
struct DragLine
{
    ke::Vec2 from{}, to{};
    int frames = 1;
};

/// The drag that launches `shot` (the pull points away from the launch direction).
DragLine DragFor(const Shot& shot, const DragTuning& tuning);
/// The pull the drag screen measures for `line`: from where its drag begins to the last move.
ke::Vec2 MeasuredPull(const DragLine& line, float dragThreshold);
/// The script step of `line` ("drag X0 Y0 X1 Y1 SECONDS").
std::string DragStep(const DragLine& line);

/// The unit launch direction of `angle` degrees.
ke::Vec3 Direction(float angle);

} // namespace kbot
