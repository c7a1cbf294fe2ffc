// The tween core: a playhead over delay + duration × loops, eased values written through a setter,
// callbacks, and an owner whose death ends the tween silently. Game code uses the handles and
// factories of tween.h; modules that bind a new property only need To() there.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace ke::tween
{

class SequenceTween;

/// Names a tween of one TweenSystem; system 0 never resolves (an empty id).
struct TweenId
{
    uint32_t index = 0;
    uint32_t gen = 0;
    uint32_t system = 0;
    constexpr bool operator==(const TweenId&) const = default;
};

enum class LoopType : uint8_t
{
    Restart,    ///< every pass runs from the start value to the end value
    Yoyo,       ///< passes alternate forward and backward
    Incremental ///< every pass moves on by (end − start) from where the last one ended
};

class TweenBase
{
public:
    virtual ~TweenBase() = default;

    // [SECTION] Settings (through the handles, before the tween starts)
    Ref<Object> owner;
    bool hasOwner = false; ///< an owner was given: its death kills the tween without callbacks
    double delay = 0;
    double duration = 0;
    int loops = 1; ///< -1 loops for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    std::function<float(float)> customEase;
    bool unscaled = false; ///< advances in real (unscaled) time
    float speed = 1;       ///< multiplies the time it gets
    bool relative = false; ///< the end value is an offset from the start value
    bool paused = false;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    // [SECTION] State
    TweenId id;
    SequenceTween* parent = nullptr;
    double playhead = 0; ///< seconds into delay + duration × loops
    bool started = false;
    bool completed = false;
    bool killed = false;
    int doneLoops = 0;

    /// delay + duration × loops; infinite for endless loops.
    double Span() const;
    /// Dead: killed, or the owner went.
    bool Dead()
    {
        if (!killed && hasOwner && !owner) killed = true;
        return killed;
    }
    /// Moves the playhead to `t` (clamped to [0, Span()]) and writes the value there, running the
    /// callbacks that the move passes. The first move past the delay captures the start value.
    virtual void Goto(double t);
    /// Back to the start value and re-armed callbacks, for a sequence's next pass (start values are
    /// not captured again).
    virtual void Rewind();
    /// Jumps to the configured value now and tweens back to the present one (see Tween::From).
    virtual void ApplyFrom() {}
    /// Eased progress of a time fraction.
    float EaseAt(float f) const { return customEase ? customEase(f) : Evaluate(ease, f, overshoot); }

protected:
    /// Captures start values when the playhead first passes the delay.
    virtual void Startup() {}
    /// Writes the value of pass `loop` at time fraction `f` of its duration.
    virtual void Apply(int loop, double f) = 0;
};

/// How values of a type are blended; float, int (rounded), Vec2, Vec3 and Color are provided.
template <class T>
struct TweenTraits
{
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
    static T Scale(const T& a, float k) { return a * k; }
};

template <>
struct TweenTraits<int>
{
    static int Lerp(int a, int b, float t) { return int(std::lround(double(a) + double(b - a) * t)); }
    static int Add(int a, int b) { return a + b; }
    static int Sub(int a, int b) { return a - b; }
    static int Scale(int a, float k) { return int(std::lround(double(a) * k)); }
};

template <>
struct TweenTraits<Color>
{
    static Color Lerp(const Color& a, const Color& b, float t) { return ke::Lerp(a, b, t); }
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(const Color& a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }
};

/// A value read and written through a getter/setter pair (which check their owner themselves).
template <class T>
class PropertyTween : public TweenBase
{
public:
    using Traits = TweenTraits<T>;
    std::function<T()> get;
    std::function<void(const T&)> set;
    T target{};              ///< the end value as given (an offset when relative)
    T start{}, end{};        ///< captured at startup
    bool fixedStart = false; ///< start and end are already set (From, or a from/to value tween)
    /// Adjusts the captured ends (rotations take the short way round).
    std::function<void(T& start, T& end)> adjust;

    void ApplyFrom() override
    {
        if (started || fixedStart || !get) return;
        T now = get();
        start = relative ? Traits::Add(now, target) : target;
        end = now;
        fixedStart = true;
        if (set) set(start);
    }

protected:
    void Startup() override
    {
        if (fixedStart || !get) return;
        start = get();
        end = relative ? Traits::Add(start, target) : target;
        if (adjust && !relative) adjust(start, end);
    }
    void Apply(int loop, double f) override
    {
        bool back = loopType == LoopType::Yoyo && (loop & 1);
        float g = float(back ? 1 - f : f);
        T a = start, b = end;
        if (loopType == LoopType::Incremental && loop > 0)
        {
            T step = Traits::Sub(end, start);
            a = Traits::Add(start, Traits::Scale(step, float(loop)));
            b = Traits::Add(end, Traits::Scale(step, float(loop)));
        }
        // The ends are written as they are: the last value lands exactly on the target.
        T v = g >= 1 ? b : g <= 0 ? a : Traits::Lerp(a, b, EaseAt(g));
        if (set) set(v);
    }
};

/// Moves a vector along a path of offsets from its start value that begins and ends at zero (shakes,
/// punches). The path is made at startup, so a shake drawn from the game's seeded random repeats.
class OffsetPathTween : public TweenBase
{
public:
    std::function<Vec3()> get;
    std::function<void(const Vec3&)> set;
    std::function<void(std::vector<Vec3>& path)> makePath;
    Vec3 base{};
    std::vector<Vec3> path;

protected:
    void Startup() override;
    void Apply(int loop, double f) override;
};

} // namespace ke::tween
