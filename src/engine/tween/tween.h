// Tweens and sequences: the fluent API game code uses.
//
//   ke::tween::MoveX(tr, 3.0f, 0.5f).SetEase(ke::tween::Ease::OutQuad).OnComplete([] { ... });
//   ke::tween::Sequence s = ke::tween::NewSequence(this);
//   s.Append(ke::tween::Scale(star, 1.4f, 0.3f)).Append(ke::tween::Scale(star, 1.0f, 0.06f));
//
// Every tween has an owner (the object it animates, or the one given); when the owner is destroyed the
// tween dies without calling back. Tweens play in scaled time from the tweens phase of the frame they
// were made in (the next frame when made during that phase), with the OutQuad ease unless set, and end
// exactly on their end value. A handle to a tween that is gone does nothing.
//
// Binding another property takes a getter/setter pair on an owner:
//   Tween Alpha(Image* img, float a, float d) {
//       return ke::tween::To(img, [](Image& i) { return i.color.a; }, [](Image& i, float v) { i.color.a = v;
//       }, a, d);
//   }
#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"

namespace ke::tween
{

// [SECTION] Handles

/// A handle to a tween or sequence. Copies name the same tween.
class TweenRef
{
public:
    TweenRef() = default;
    explicit TweenRef(TweenId id) : id_(id) {}
    TweenId id() const { return id_; }

    /// Alive: not yet finished, killed, or left without its owner.
    bool IsActive() const { return Get() != nullptr; }
    bool IsPlaying() const;
    /// Seconds played (delay included) and the whole length (infinite for endless loops).
    float Elapsed() const;
    float Duration() const;

    /// Ends the tween; with `complete` it first jumps to its end and runs its completion callbacks.
    void Kill(bool complete = false) const;
    /// Jumps to the end (of the current pass for endless loops), calls back, and ends the tween.
    void Complete() const;
    void Pause() const;
    void Play() const;

protected:
    TweenBase* Get() const;
    TweenId id_;
};

/// The settings every tween shares; each returns the handle for chaining.
template <class Self>
class TweenSettings : public TweenRef
{
public:
    using TweenRef::TweenRef;

    Self& SetEase(Ease e, float overshoot = kDefaultOvershoot)
    {
        if (TweenBase* t = Get())
        {
            t->ease = e;
            t->overshoot = overshoot;
            t->customEase = nullptr;
        }
        return self();
    }
    /// A curve of one's own: f(0) = 0 and f(1) = 1 keep the ends exact.
    Self& SetEase(std::function<float(float)> curve)
    {
        if (TweenBase* t = Get()) t->customEase = std::move(curve);
        return self();
    }
    /// Seconds before the tween starts (not repeated by loops).
    Self& SetDelay(float seconds)
    {
        if (TweenBase* t = Get()) t->delay = std::max(0.0f, seconds);
        return self();
    }
    /// `count` passes, -1 for ever (endless tweens play once inside a sequence).
    Self& SetLoops(int count, LoopType type = LoopType::Restart)
    {
        if (TweenBase* t = Get())
        {
            t->loops = count < 0 ? -1 : std::max(1, count);
            t->loopType = type;
        }
        return self();
    }
    /// The end value is an offset from the start value.
    Self& SetRelative(bool on = true)
    {
        if (TweenBase* t = Get()) t->relative = on;
        return self();
    }
    /// Plays from the given value to the present one: jumps there now.
    Self& From()
    {
        if (TweenBase* t = Get()) t->ApplyFrom();
        return self();
    }
    /// Plays in real time, unaffected by the time scale.
    Self& SetUnscaledTime(bool on = true)
    {
        if (TweenBase* t = Get()) t->unscaled = on;
        return self();
    }
    /// Multiplies the time this tween gets.
    Self& SetSpeed(float s)
    {
        if (TweenBase* t = Get()) t->speed = std::max(0.0f, s);
        return self();
    }
    /// When the delay is over, once.
    Self& OnStart(std::function<void()> fn) { return Callback(&TweenBase::onStart, std::move(fn)); }
    /// After every change of the value.
    Self& OnUpdate(std::function<void()> fn) { return Callback(&TweenBase::onUpdate, std::move(fn)); }
    /// At the end of every pass.
    Self& OnStepComplete(std::function<void()> fn)
    {
        return Callback(&TweenBase::onStepComplete, std::move(fn));
    }
    /// When the last pass ends (never for endless loops unless completed).
    Self& OnComplete(std::function<void()> fn) { return Callback(&TweenBase::onComplete, std::move(fn)); }

private:
    Self& self() { return static_cast<Self&>(*this); }
    Self& Callback(std::function<void()> TweenBase::*slot, std::function<void()> fn)
    {
        if (TweenBase* t = Get()) t->*slot = std::move(fn);
        return self();
    }
};

class Tween : public TweenSettings<Tween>
{
public:
    using TweenSettings::TweenSettings;
};

/// A timeline of tweens, intervals and callbacks. Tweens placed in it stop playing on their own and
/// die with it. It can only be built before it starts.
class Sequence : public TweenSettings<Sequence>
{
public:
    using TweenSettings::TweenSettings;

    /// After everything placed so far.
    Sequence& Append(const TweenRef& t);
    /// Before everything placed so far (which moves later).
    Sequence& Prepend(const TweenRef& t);
    /// At the start of the item placed last.
    Sequence& Join(const TweenRef& t);
    /// At `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, const TweenRef& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float seconds, std::function<void()> fn);

private:
    SequenceTween* Seq() const;
    TweenBase* Child(const TweenRef& t, SequenceTween* seq) const;
};

// [SECTION] Binding any property

/// Tweens a property of `owner` through `get(O&) -> T` and `set(O&, T)`; both only run while the
/// owner lives. T is float, int, Vec2, Vec3, Color, or a type with a TweenTraits specialisation.
template <class T, class O, class Get, class Set>
Tween To(O* owner, Get get, Set set, const std::type_identity_t<T>& end, float duration)
{
    static_assert(std::is_base_of_v<Object, O>, "the owner is an object or component");
    TweenSystem* sys = TweenSystem::Current();
    if (!sys)
    {
        LogError("tween: no game runs on this thread");
        return {};
    }
    auto* t = sys->Create<PropertyTween<T>>();
    Ref<O> ref(owner);
    t->owner = Ref<Object>(ref);
    t->hasOwner = true;
    t->get = [ref, get]() -> T
    {
        O* o = ref.Get();
        return o ? T(get(*o)) : T{};
    };
    t->set = [ref, set](const T& v)
    {
        if (O* o = ref.Get()) set(*o, v);
    };
    t->target = end;
    t->duration = std::max(0.0f, duration);
    return Tween(t->id);
}

/// As above, with T taken from `end`.
template <class O, class Get, class Set, class T>
Tween To(O* owner, Get get, Set set, const T& end, float duration)
{
    return To<T, O, Get, Set>(owner, std::move(get), std::move(set), end, duration);
}

/// A tween of a value that no object owns: it lives until it ends or is killed.
template <class T>
Tween ToValue(std::function<T()> get, std::function<void(const T&)> set, const T& end, float duration)
{
    TweenSystem* sys = TweenSystem::Current();
    if (!sys)
    {
        LogError("tween: no game runs on this thread");
        return {};
    }
    auto* t = sys->Create<PropertyTween<T>>();
    t->get = std::move(get);
    t->set = std::move(set);
    t->target = end;
    t->duration = std::max(0.0f, duration);
    return Tween(t->id);
}

// [SECTION] Values

/// Runs a float from `from` to `to`, handing each value to `onValue`; `owner` (may be null) ends it.
Tween Float(Object* owner, float from, float to, float duration, std::function<void(float)> onValue);
/// As Float, rounding to whole numbers.
Tween Int(Object* owner, int from, int to, float duration, std::function<void(int)> onValue);
/// Calls `fn` after `seconds`, unless `owner` (may be null) is gone by then.
Sequence DelayedCall(Object* owner, float seconds, std::function<void()> fn);

// [SECTION] Colours (through any colour getter/setter of an owner)

template <class O, class Get, class Set>
Tween ColorTo(O* owner, Get get, Set set, Color end, float duration)
{
    return To<Color>(owner, std::move(get), std::move(set), end, duration);
}

/// Tweens only the alpha; the colour's other channels are read anew at every step.
template <class O, class Get, class Set>
Tween Fade(O* owner, Get get, Set set, float alpha, float duration)
{
    return To<float>(
        owner, [get](O& o) { return Color(get(o)).a; },
        [get, set](O& o, float a)
        {
            Color c = get(o);
            c.a = a;
            set(o, c);
        },
        alpha, duration);
}

// [SECTION] Transforms (world or local position, local scale, rotation in Euler degrees)

Tween Move(Transform* t, Vec3 to, float duration);
Tween MoveX(Transform* t, float x, float duration);
Tween MoveY(Transform* t, float y, float duration);
Tween MoveZ(Transform* t, float z, float duration);
Tween LocalMove(Transform* t, Vec3 to, float duration);
Tween LocalMoveX(Transform* t, float x, float duration);
Tween LocalMoveY(Transform* t, float y, float duration);
Tween LocalMoveZ(Transform* t, float z, float duration);
Tween Scale(Transform* t, Vec3 to, float duration);
Tween Scale(Transform* t, float uniform, float duration);
Tween ScaleX(Transform* t, float x, float duration);
Tween ScaleY(Transform* t, float y, float duration);
Tween ScaleZ(Transform* t, float z, float duration);
/// World rotation; each angle takes the short way round unless relative.
Tween Rotate(Transform* t, Vec3 eulerDegrees, float duration);
Tween LocalRotate(Transform* t, Vec3 eulerDegrees, float duration);
/// The z angle only (the screen plane), world or local.
Tween RotateZ(Transform* t, float degrees, float duration);
Tween LocalRotateZ(Transform* t, float degrees, float duration);

// [SECTION] Shakes and punches (local position, local Euler rotation, local scale; linear ease)

/// Shakes around the start value and returns to it. `strength` per axis; `vibrato` shakes per second;
/// `randomness` (0..180 degrees) how far each shake's direction strays from the opposite of the last;
/// `fadeOut` shrinks them to nothing. The directions come from the game's seeded random. A float
/// strength shakes x and y.
Tween ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeScale(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
Tween ShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
/// Swings towards start + `punch` and back `vibrato` times per second, fading out; `elasticity`
/// (0..1) is how far each swing goes past the start on the other side.
Tween PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// [SECTION] Sequences and control

/// A new, empty sequence owned by `owner` (may be null); it plays from the tweens phase.
Sequence NewSequence(Object* owner = nullptr);
/// Kills every tween owned by `target`; with `complete` top-level ones end at their end values with
/// their callbacks first. Returns how many.
int Kill(Object* target, bool complete = false);
int KillAll(bool complete = false);
/// True while some tween owned by `target` lives.
bool IsTweening(Object* target);

} // namespace ke::tween
