// VoiceClock: a voice's play position kept from real time (start, pause, resume), shared by backends.
#pragma once

#include <algorithm>
#include <cmath>

namespace ke
{

struct VoiceClock
{
    bool started = false;
    bool paused = false;
    double startedAt = 0; ///< real seconds at the start, moved on by pauses
    double pausedAt = 0;

    void Start(double now)
    {
        started = true;
        paused = false;
        startedAt = now;
    }
    void Stop() { started = paused = false; }
    void Pause(double now)
    {
        if (!started || paused) return;
        paused = true;
        pausedAt = now;
    }
    void Resume(double now)
    {
        if (!paused) return;
        paused = false;
        startedAt += now - pausedAt;
    }
    /// Real seconds of play since the start, pauses left out.
    double Elapsed(double now) const { return started ? (paused ? pausedAt : now) - startedAt : 0.0; }
    /// Still within the clip (always, for a loop of a clip with some length).
    bool Sounding(double now, double length, bool loop) const
    {
        if (!started || length <= 0) return false;
        return loop || Elapsed(now) < length;
    }
    /// Seconds into the clip.
    double Position(double now, double length, bool loop) const
    {
        if (!started || length <= 0) return 0.0;
        double e = std::max(0.0, Elapsed(now));
        return loop ? std::fmod(e, length) : std::min(e, length);
    }
};

} // namespace ke
