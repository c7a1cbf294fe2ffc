/*
 * Owns tweens in a slot table and advances the top-level ones from a hook in the game's tweens
 * phase. The active list holds raw pointers into those slots, so killing only sets a flag and the
 * sweep after a step frees the memory; callbacks can therefore kill tweens while the list is being
 * walked. A nested tween leaves the active list but keeps its slot until its sequence is freed.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/core/game.h"

namespace ke::tween
{

TweenSystem::TweenSystem(Game& game) : game_(game)
{
    hook_ = game_.AddHook(Phase::Tweens, [this] { Step(); });
}

// The hook's lambda captures this, so it must not outlive the system.
TweenSystem::~TweenSystem()
{
    game_.RemoveHook(hook_);
}

TweenSystem* TweenSystem::Current()
{
    Game* g = Game::Current();
    return g ? &g->Service<TweenSystem>() : nullptr;
}

// [SECTION] Slots

void TweenSystem::Add(std::unique_ptr<TweenBase> t)
{
    TweenBase* raw = t.get();
    SlotKey key = slots_.Add(std::move(t));
    raw->id = {key.index, key.gen, slots_.Id()};
    active_.push_back(raw);
}

TweenBase* TweenSystem::Get(TweenId id) const
{
    // Index and generation are unique only within one table, so an id from another system could
    // otherwise match an unrelated tween here.
    if (id.system != slots_.Id()) return nullptr;
    const std::unique_ptr<TweenBase>* slot = slots_.Find({id.index, id.gen});
    if (!slot || !*slot) return nullptr;
    // A nested tween dies with its sequence.
    for (const TweenBase* p = slot->get(); p; p = p->parent)
        if (p->killed || (p->hasOwner && !p->owner)) return nullptr;
    return slot->get();
}

void TweenSystem::Free(TweenBase* t)
{
    if (auto* seq = dynamic_cast<SequenceTween*>(t))
    {
        std::vector<TweenBase*> children;
        // The children are gathered before the sequence's own slot is removed, because they can
        // only be listed while it exists.
        seq->Children(children);
        for (TweenBase* c : children) Free(c);
    }
    slots_.Remove({t->id.index, t->id.gen});
}

bool TweenSystem::Nest(TweenBase* child, SequenceTween* seq)
{
    if (!child || !seq || child->parent || child->started || child->killed) return false;
    // Walks up from the target: with B already inside A, nesting A into B reaches A and is
    // refused, which keeps parent chains finite.
    for (TweenBase* p = seq; p; p = p->parent)
        if (p == child) return false; // a sequence inside itself
    child->parent = seq;              // leaves the top-level list at the next sweep
    return true;
}

void TweenSystem::Sweep()
{
    if (stepping_ > 0) return;
    // Freeing waits until the list is filtered: freeing a sequence also frees its children, and
    // one still listed would be read through a dangling pointer.
    std::vector<TweenBase*> dead;
    std::erase_if(active_,
                  [&dead](TweenBase* t)
                  {
                      if (t->parent) return true;
                      if (!t->Dead()) return false;
                      dead.push_back(t);
                      return true;
                  });
    for (TweenBase* t : dead) Free(t);
}

// [SECTION] Control

void TweenSystem::Complete(TweenBase* t)
{
    if (!t || t->parent || t->Dead()) return;
    // Makes the span finite: with 3 passes done, loops becomes 4 and the playhead goes to delay +
    // 4 × duration.
    if (t->loops < 0) t->loops = t->doneLoops + 1;
    t->Goto(t->Span());
    t->killed = true;
}

int TweenSystem::Kill(const Object* target, bool complete)
{
    if (!target || !target->IsAlive()) return 0;
    const HandleId h = target->Handle();
    int n = 0;
    // By index: completion callbacks may create tweens.
    for (size_t i = 0; i < slots_.SlotCount(); ++i)
    {
        TweenBase* t = slots_.At(i).get();
        if (!t || t->killed || !t->hasOwner || t->owner.Id() != h) continue;
        ++n;
        if (complete && !t->parent)
            Complete(t);
        else
            t->killed = true;
    }
    return n;
}

int TweenSystem::KillAll(bool complete)
{
    int n = 0;
    // Fixed up front, so tweens that completion callbacks append are left alive.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i)
    {
        TweenBase* t = active_[i];
        if (t->parent || t->Dead()) continue;
        ++n;
        if (complete)
            Complete(t);
        else
            t->killed = true;
    }
    return n;
}

int TweenSystem::CountFor(const Object* target) const
{
    if (!target || !target->IsAlive()) return 0;
    const HandleId h = target->Handle();
    int n = 0;
    for (size_t i = 0; i < slots_.SlotCount(); ++i)
        if (const TweenBase* t = slots_.At(i).get())
            if (!t->killed && t->hasOwner && t->owner.Id() == h) ++n;
    return n;
}

size_t TweenSystem::activeCount() const
{
    size_t n = 0;
    for (const TweenBase* t : active_)
        if (!t->parent && !t->killed && !(t->hasOwner && !t->owner)) ++n;
    return n;
}

// [SECTION] Frame

void TweenSystem::Step()
{
    ++stepping_;
    const Time& time = game_.time;
    // Tweens created by callbacks during the walk start with the next frame.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i)
    {
        TweenBase* t = active_[i];
        if (t->parent || t->Dead() || t->paused) continue;
        double dt = double(t->unscaled ? time.unscaledDeltaTime : time.deltaTime) * t->speed;
        // A zero delta, as when time is stopped, still lets an unstarted tween through for its
        // first Goto.
        if (dt <= 0 && t->started) continue;
        t->Goto(t->playhead + std::max(0.0, dt));
        if (t->completed) t->killed = true;
    }
    --stepping_;
    Sweep();
}

} // namespace ke::tween
