/*
 * Lays nested tweens, callbacks and gaps on one timeline and plays them as a single tween.
 * Building goes through Place and Shift and is refused once the sequence has started. Startup
 * sorts the items and Rearm readies a pass; Apply then turns a pass number and fraction into a
 * timeline position, and AdvanceTo moves the children there and fires callbacks. Callbacks may
 * kill the sequence, so Dead() is checked again after user code can have run.
 */
#include "engine/tween/sequence.h"

#include <algorithm>

#include "engine/core/log.h"

namespace ke::tween
{

// [SECTION] Building

bool SequenceTween::Locked() const
{
    if (started) LogWarning("tween: a sequence cannot grow once it has started");
    return started;
}

void SequenceTween::Place(double at, TweenBase* t, std::function<void()> fn)
{
    if (Locked())
    {
        if (t) t->killed = true;
        return;
    }
    at = std::max(0.0, at);
    double span = 0;
    if (t)
    {
        // An endless tween has an infinite span, which would push the timeline's end, and whatever
        // is appended next, out of reach.
        if (t->loops < 0)
        {
            LogWarning("tween: an endless tween inside a sequence plays once");
            t->loops = 1;
        }
        t->parent = this;
        span = t->Span();
    }
    Item it;
    it.start = at;
    it.tween = t;
    it.callback = std::move(fn);
    items_.push_back(std::move(it));
    lastStart_ = at;
    // With duration 2, a span of 1 inserted at 0.5 leaves 2; appended, it gives 3.
    duration = std::max(duration, at + span);
}

void SequenceTween::Shift(double by)
{
    for (Item& it : items_) it.start += by;
    duration += by;
    // Keeps Join aimed at the same item after the move.
    lastStart_ += by;
}

void SequenceTween::Append(TweenBase* t)
{
    Place(duration, t, {});
}
void SequenceTween::Join(TweenBase* t)
{
    Place(lastStart_, t, {});
}
void SequenceTween::Insert(double at, TweenBase* t)
{
    Place(at, t, {});
}

void SequenceTween::Prepend(TweenBase* t)
{
    // Checked before Shift, or a refused tween would still move the other items.
    if (Locked())
    {
        t->killed = true;
        return;
    }
    Shift(t->loops < 0 ? t->duration : t->Span());
    Place(0, t, {});
}

void SequenceTween::AppendInterval(double seconds)
{
    if (Locked()) return;
    // A Join after the interval starts with it: from duration 2, an interval of 1 puts Join at 2
    // and Append at 3.
    lastStart_ = duration;
    duration += std::max(0.0, seconds);
}

void SequenceTween::PrependInterval(double seconds)
{
    if (Locked()) return;
    Shift(std::max(0.0, seconds));
}

void SequenceTween::AppendCallback(std::function<void()> fn)
{
    Place(duration, nullptr, std::move(fn));
}
void SequenceTween::InsertCallback(double at, std::function<void()> fn)
{
    Place(at, nullptr, std::move(fn));
}

void SequenceTween::Children(std::vector<TweenBase*>& out) const
{
    for (const Item& it : items_)
        if (it.tween) out.push_back(it.tween);
}

// [SECTION] Playing

void SequenceTween::Startup()
{
    // Time order; items placed at the same time keep the order they were added in.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    pass_ = 0;
    Rearm();
}

void SequenceTween::Rearm()
{
    for (Item& it : items_) it.fired = false;
    bool back = loopType == LoopType::Yoyo && (pass_ & 1);
    // Starts outside the timeline on the side the pass comes from, so the first AdvanceTo gets the
    // right direction and a callback at 0 still fires.
    pos_ = back ? std::numeric_limits<double>::infinity() : -1;
}

void SequenceTween::RewindChildren()
{
    for (size_t i = items_.size(); i-- > 0;)
        if (TweenBase* t = items_[i].tween)
            if (!t->Dead()) t->Rewind();
}

void SequenceTween::Rewind()
{
    if (!started || Dead()) return;
    playhead = 0;
    doneLoops = 0;
    completed = false;
    // Reset before Rearm, which derives the direction from pass_.
    pass_ = 0;
    RewindChildren();
    Rearm();
}

void SequenceTween::Apply(int loop, double f)
{
    auto backPass = [this](int pass) { return loopType == LoopType::Yoyo && (pass & 1); };
    if (loop < pass_)
    {
        pass_ = loop; // scrubbed back by an outer sequence
        Rearm();
    }
    while (pass_ < loop)
    {
        // Finish the pass before the next one begins, so that every item lands on its end.
        AdvanceTo(backPass(pass_) ? 0 : duration);
        if (Dead()) return;
        ++pass_;
        // Caps the catch-up: from pass 0 to 5000, pass 0 is finished and the rest are skipped,
        // callbacks included.
        if (loop - pass_ > 1000) pass_ = loop;
        // A yoyo plays its children backwards instead of rewinding them.
        if (loopType != LoopType::Yoyo) RewindChildren();
        if (Dead()) return;
        Rearm();
    }
    double g = backPass(loop) ? 1 - f : f;
    // A linear timeline keeps double precision, so that items land on their frames.
    bool linear = !customEase && ease == Ease::Linear;
    double e = g >= 1 ? 1.0 : g <= 0 ? 0.0 : linear ? g : double(EaseAt(float(g)));
    AdvanceTo(e * duration);
}

void SequenceTween::AdvanceTo(double pos)
{
    const bool forward = pos >= pos_;
    pos_ = pos;
    const size_t n = items_.size();
    for (size_t k = 0; k < n; ++k)
    {
        Item& it = items_[forward ? k : n - 1 - k];
        if (it.callback)
        {
            if (!it.fired && (forward ? pos >= it.start : pos <= it.start))
            {
                // Set before the call, so that a callback that moves the sequence cannot fire
                // itself again in this pass.
                it.fired = true;
                it.callback();
                if (Dead()) return;
            }
            continue;
        }
        TweenBase* t = it.tween;
        if (!t || t->Dead()) continue;
        double local = pos - it.start;
        // Items the playhead has not reached, or has left behind at their ends, are not touched again.
        if (forward)
        {
            if (local < 0 || (t->completed && local >= t->Span())) continue;
        }
        else if (!t->started || (local <= 0 && t->playhead <= 0) ||
                 (local >= t->Span() && t->playhead >= t->Span()))
            continue;
        // A step may jump over a whole child: one at 1 with span 0.5 gets local 1 when the
        // playhead goes from 0.9 to 2.
        t->Goto(local);
        if (Dead()) return;
    }
}

} // namespace ke::tween
