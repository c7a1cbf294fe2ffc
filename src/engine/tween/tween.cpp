/*
 * Backs the handles that game code holds and the functions that make and stop tweens. A handle
 * stores only an id, and its methods look the tween up in the current game's TweenSystem when
 * called, so a lost tween makes them do nothing or return zero. Sequence methods resolve their own
 * timeline first, then Child vets and nests the given tween before it is placed. The creating
 * functions log an error and return an empty handle when no system exists.
 */
#include "engine/tween/tween.h"

#include "engine/core/game.h"
#include "engine/core/log.h"

namespace ke::tween
{

// [SECTION] Handles

TweenBase* TweenRef::Get() const
{
    // An id with system 0 names no tween, so the lookup is skipped.
    if (id_.system == 0) return nullptr;
    Game* g = Game::Current();
    TweenSystem* sys = g ? g->FindService<TweenSystem>() : nullptr;
    return sys ? sys->Get(id_) : nullptr;
}

bool TweenRef::IsPlaying() const
{
    TweenBase* t = Get();
    // Only the pause flag counts, so a tween still waiting out its delay is playing.
    return t && !t->paused;
}

float TweenRef::Elapsed() const
{
    TweenBase* t = Get();
    return t ? float(t->playhead) : 0;
}

float TweenRef::Duration() const
{
    TweenBase* t = Get();
    return t ? float(t->Span()) : 0;
}

void TweenRef::Kill(bool complete) const
{
    TweenBase* t = Get();
    if (!t) return;
    // A nested tween is only marked killed, even with `complete`; it does not jump to its end.
    if (complete && !t->parent)
        TweenSystem::Current()->Complete(t);
    else
        t->killed = true;
}

void TweenRef::Complete() const
{
    if (TweenBase* t = Get()) TweenSystem::Current()->Complete(t);
}

void TweenRef::Pause() const
{
    if (TweenBase* t = Get()) t->paused = true;
}

void TweenRef::Play() const
{
    if (TweenBase* t = Get()) t->paused = false;
}

// [SECTION] Sequences

SequenceTween* Sequence::Seq() const
{
    // The cast is unchecked, so a Sequence must hold the id of a SequenceTween, as NewSequence
    // ensures for those it makes.
    return static_cast<SequenceTween*>(Get());
}

TweenBase* Sequence::Child(const TweenRef& ref, SequenceTween* seq) const
{
    TweenBase* c = ref.IsActive() ? TweenSystem::Current()->Get(ref.id()) : nullptr;
    if (!c)
    {
        LogWarning("tween: a sequence was given a tween that is gone");
        return nullptr;
    }
    // Tested before Nest, so a refused tween is never tied to a timeline that cannot place it.
    if (seq->started)
    {
        LogWarning("tween: a sequence cannot grow once it has started");
        if (!c->parent) c->killed = true; // it was made for the sequence: it does not play alone
        return nullptr;
    }
    if (!TweenSystem::Current()->Nest(c, seq))
    {
        LogWarning("tween: only a tween that has not started and is in no sequence can join one");
        return nullptr;
    }
    return c;
}

Sequence& Sequence::Append(const TweenRef& t)
{
    // If the sequence itself is gone, `t` is not touched and goes on by itself.
    if (SequenceTween* s = Seq())
        if (TweenBase* c = Child(t, s)) s->Append(c);
    return *this;
}

Sequence& Sequence::Prepend(const TweenRef& t)
{
    if (SequenceTween* s = Seq())
        if (TweenBase* c = Child(t, s)) s->Prepend(c);
    return *this;
}

Sequence& Sequence::Join(const TweenRef& t)
{
    if (SequenceTween* s = Seq())
        if (TweenBase* c = Child(t, s)) s->Join(c);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const TweenRef& t)
{
    // A negative time is raised to 0 when the item is placed.
    if (SequenceTween* s = Seq())
        if (TweenBase* c = Child(t, s)) s->Insert(seconds, c);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    if (SequenceTween* s = Seq()) s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    if (SequenceTween* s = Seq()) s->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn)
{
    if (SequenceTween* s = Seq()) s->AppendCallback(std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn)
{
    if (SequenceTween* s = Seq()) s->InsertCallback(seconds, std::move(fn));
    return *this;
}

static void SetOwner(TweenBase* t, Object* owner)
{
    // Without an owner, hasOwner stays unset and no object's end stops the tween.
    if (!owner) return;
    t->owner = Ref<Object>(owner);
    t->hasOwner = true;
}

Sequence NewSequence(Object* owner)
{
    TweenSystem* sys = TweenSystem::Current();
    if (!sys)
    {
        LogError("tween: no game runs on this thread");
        return {};
    }
    auto* s = sys->Create<SequenceTween>();
    // Another ease would bend the timeline, and with it the pace of the nested tweens.
    s->ease = Ease::Linear;
    SetOwner(s, owner);
    return Sequence(s->id);
}

Sequence DelayedCall(Object* owner, float seconds, std::function<void()> fn)
{
    // The interval moves the timeline's end to `seconds`, and the callback is appended there. A
    // negative time counts as 0.
    return NewSequence(owner).AppendInterval(seconds).AppendCallback(std::move(fn));
}

// [SECTION] Values

template <class T>
static Tween Value(Object* owner, T from, T to, float duration, std::function<void(T)> onValue)
{
    TweenSystem* sys = TweenSystem::Current();
    if (!sys)
    {
        LogError("tween: no game runs on this thread");
        return {};
    }
    auto* t = sys->Create<PropertyTween<T>>();
    SetOwner(t, owner);
    t->start = t->target = from;
    t->end = to;
    // The caller gives the start value, as there is no property to read it from; `get` just hands
    // it back.
    t->fixedStart = true;
    // The raw pointer is sound because the tween holds this function itself.
    t->get = [t] { return t->start; };
    t->set = [fn = std::move(onValue)](const T& v)
    {
        // An empty `onValue` is allowed; the tween then runs without reporting values.
        if (fn) fn(v);
    };
    t->duration = std::max(0.0f, duration);
    return Tween(t->id);
}

Tween Float(Object* owner, float from, float to, float duration, std::function<void(float)> onValue)
{
    return Value<float>(owner, from, to, duration, std::move(onValue));
}

Tween Int(Object* owner, int from, int to, float duration, std::function<void(int)> onValue)
{
    return Value<int>(owner, from, to, duration, std::move(onValue));
}

// [SECTION] Control

int Kill(Object* target, bool complete)
{
    TweenSystem* sys = TweenSystem::Current();
    // Without a system there is nothing to kill, so the count is 0.
    return sys ? sys->Kill(target, complete) : 0;
}

int KillAll(bool complete)
{
    TweenSystem* sys = TweenSystem::Current();
    return sys ? sys->KillAll(complete) : 0;
}

bool IsTweening(Object* target)
{
    TweenSystem* sys = TweenSystem::Current();
    return sys && sys->CountFor(target) > 0;
}

} // namespace ke::tween
