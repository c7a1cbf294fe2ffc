/*
 * Turns a playhead time into a pass number and a fraction of that pass, has the subclass write the
 * value for them, then runs the callbacks the move has passed. Startup comes before the first
 * Apply, so Apply can rely on captured start values. Callbacks may kill the tween, so Dead is
 * asked again wherever more work follows one.
 */
#include "engine/tween/tween_core.h"

#include <algorithm>

namespace ke::tween
{

double TweenBase::Span() const
{
    if (loops < 0) return std::numeric_limits<double>::infinity();
    // Zero loops count as one pass: delay 1, duration 2 and loops 0 span 3 seconds.
    return delay + duration * std::max(1, loops);
}

void TweenBase::Goto(double t)
{
    if (Dead()) return;
    constexpr double kEps = 1e-6;
    const double span = Span();
    const double prev = playhead;
    playhead = std::clamp(t, 0.0, span);
    if (!started)
    {
        if (playhead + kEps < delay) return;
        started = true;
        Startup();
        if (onStart)
        {
            onStart();
            if (Dead()) return;
        }
    }
    const int passes = std::max(1, loops);
    // With a zero duration the span equals the delay, so the tween is at its end as soon as it
    // starts.
    const bool atEnd = std::isfinite(span) && playhead >= span - kEps;
    const double local = std::max(0.0, playhead - delay);
    int loop = 0;
    double f = 0;
    if (atEnd)
    {
        loop = passes - 1;
        f = 1;
    }
    else if (duration > 0)
    {
        double n = std::floor(local / duration);
        // Capped before the cast to stay within int. With delay 1 and duration 2, playhead 6 gives
        // local 5, pass 2 and f 0.5.
        loop = n > double(INT32_MAX - 1) ? INT32_MAX - 1 : int(n);
        f = std::clamp((local - n * duration) / duration, 0.0, 1.0);
    }
    Apply(loop, f);
    if (Dead()) return;
    if (onUpdate)
    {
        onUpdate();
        if (Dead()) return;
    }
    const int done = atEnd ? passes : loop;
    if (playhead < prev)
    {
        // Scrubbed back (a sequence playing backward): passes and completion are owed again.
        doneLoops = std::min(doneLoops, done);
        if (!atEnd) completed = false;
    }
    if (done > doneLoops)
    {
        // A long frame over many short passes calls back once per pass, up to a bound.
        int calls = std::min(done - doneLoops, 1000);
        // Stored before the callbacks run, so one that moves the playhead itself does not count
        // the same passes again. Passes beyond the bound are dropped, not deferred.
        doneLoops = done;
        for (int i = 0; i < calls && onStepComplete; ++i)
        {
            onStepComplete();
            if (Dead()) return;
        }
    }
    if (atEnd && !completed)
    {
        completed = true;
        if (onComplete) onComplete();
    }
}

void TweenBase::Rewind()
{
    if (!started || Dead()) return;
    playhead = 0;
    doneLoops = 0;
    completed = false;
    Apply(0, 0);
}

// [SECTION] Offset paths

void OffsetPathTween::Startup()
{
    base = get ? get() : Vec3{};
    path.clear();
    if (makePath) makePath(path);
    // Apply reads path[size - 2] and its successor, so there must be two points at least.
    if (path.size() < 2) path = {Vec3{}, Vec3{}};
}

void OffsetPathTween::Apply(int loop, double f)
{
    bool back = loopType == LoopType::Yoyo && (loop & 1);
    float g = float(back ? 1 - f : f);
    Vec3 offset{};
    if (g > 0 && g < 1)
    {
        float e = EaseAt(g) * float(path.size() - 1);
        // Five points and an eased 0.6 give e = 2.4: segment 2, blended by 0.4. The bounds keep an
        // overshooting ease on the first or last segment, which is then extrapolated.
        size_t i = std::min(size_t(std::max(0.0f, e)), path.size() - 2);
        offset = Lerp(path[i], path[i + 1], e - float(i));
    }
    // Both ends add a zero offset: the value returns exactly to where it started.
    if (set) set(base + offset);
}

} // namespace ke::tween
