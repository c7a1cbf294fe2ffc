/*
 * Keeps tweens in reusable slots and advances the top-level ones from a hook in the game's tweens
 * phase. The slots own the tweens, while active_ holds plain pointers to them, so a tween must
 * leave active_ before its slot is freed. Ending a tween only sets its killed flag; Sweep releases
 * the memory after the walk in Step, which lets callbacks create, complete or kill tweens during
 * that walk.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <atomic>

#include "engine/core/game.h"

namespace ke::tween
{

// Counting starts at 1, so a default TweenId, whose system is 0, does not match the systems
// created here.
static std::atomic<uint32_t> gNextSystemId{1};

TweenSystem::TweenSystem(Game& game) : game_(game), id_(gNextSystemId.fetch_add(1))
{
    hook_ = game_.AddHook(Phase::Tweens, [this] { Step(); });
}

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
    uint32_t index;
    // Freed slots form a linked list through nextFree, with UINT32_MAX as its end; the slot freed
    // last is reused first.
    if (freeHead_ != UINT32_MAX)
    {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    }
    else
    {
        index = uint32_t(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    t->id = {index, s.gen, id_};
    active_.push_back(t.get());
    s.tween = std::move(t);
}

TweenBase* TweenSystem::Get(TweenId id) const
{
    if (id.system != id_ || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    if (s.gen != id.gen || !s.tween) return nullptr;
    // A nested tween dies with its sequence.
    for (const TweenBase* p = s.tween.get(); p; p = p->parent)
        if (p->killed || (p->hasOwner && !p->owner)) return nullptr;
    return s.tween.get();
}

void TweenSystem::Free(TweenBase* t)
{
    if (auto* seq = dynamic_cast<SequenceTween*>(t))
    {
        std::vector<TweenBase*> children;
        // The children occupy slots of their own and are listed while the sequence still exists to
        // name them.
        seq->Children(children);
        for (TweenBase* c : children) Free(c);
    }
    Slot& s = slots_[t->id.index];
    s.tween.reset();
    // The new generation makes ids of the old tween fail in Get. Zero is skipped on wrap-around
    // because a default TweenId carries it.
    if (++s.gen == 0) s.gen = 1;
    s.nextFree = freeHead_;
    // The index comes from the slot's position, since the reset above has destroyed t and its id
    // with it.
    freeHead_ = uint32_t(&s - slots_.data());
}

bool TweenSystem::Nest(TweenBase* child, SequenceTween* seq)
{
    if (!child || !seq || child->parent || child->started || child->killed) return false;
    // If B already sits inside A, nesting A into B climbs from B to A and is refused; otherwise
    // the parent walks would never end.
    for (TweenBase* p = seq; p; p = p->parent)
        if (p == child) return false; // a sequence inside itself
    child->parent = seq;              // leaves the top-level list at the next sweep
    return true;
}

void TweenSystem::Sweep()
{
    // A Step run from inside a callback leaves the sweep to the outermost Step, which is still
    // indexing active_.
    if (stepping_ > 0) return;
    std::vector<TweenBase*> dead;
    std::erase_if(active_,
                  [&dead](TweenBase* t)
                  {
                      // A nested tween leaves the list but keeps its slot, which is released
                      // together with its sequence.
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
    // An infinite span has no end to go to, so the loops are made finite: with 2 passes done,
    // loops becomes 3 and the tween ends with its third pass.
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
    for (size_t i = 0; i < slots_.size(); ++i)
    {
        // The pointer is taken out of the slot because Complete may lead to slots_ growing and
        // moving its elements; the tween itself stays where it is.
        TweenBase* t = slots_[i].tween.get();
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
    // The count is fixed up front, so tweens created by completion callbacks are spared.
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
    for (const Slot& s : slots_)
        if (const TweenBase* t = s.tween.get())
            if (!t->killed && t->hasOwner && t->owner.Id() == h) ++n;
    return n;
}

size_t TweenSystem::activeCount() const
{
    // The owner is tested here directly because Dead() may set the killed flag, which a const
    // method cannot do through these pointers.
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
        // A tween that has not started is still moved by zero, so one without delay starts and
        // writes its first value even while time stands still. Negative steps also count as zero
        // there.
        if (dt <= 0 && t->started) continue;
        t->Goto(t->playhead + std::max(0.0, dt));
        if (t->completed) t->killed = true;
    }
    --stepping_;
    Sweep();
}

} // namespace ke::tween
