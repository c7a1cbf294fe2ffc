// CD: one keyed cooldown, in real seconds (the time scale does not touch it).
#pragma once

#include <functional>

namespace ZevBasic::Common
{

/// Real seconds since start-up of the game instance on this thread (0 when none).
double RealTimeNow();

class CD
{
public:
    std::function<void()> OnCDOver; ///< called once when the cooldown ends
    float time = 0;                 ///< length in seconds
    double startTime = 0;           ///< real time when it was set
    float cur = 0;                  ///< unused
    bool isOver = false;

    /// Seconds left: `time` minus the real time passed since `startTime` (negative once over).
    float LeftTime() const { return time - float(RealTimeNow() - startTime); }
    /// LeftTime / time, or 0 when `time` is 0.
    float Percent() const { return time == 0 ? 0.f : LeftTime() / time; }
};

} // namespace ZevBasic::Common
