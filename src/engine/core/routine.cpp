/*
 * Connects co_await to the frame loop. An awaitable's await_suspend calls Suspend, which records
 * the wait in the entry that Resume has put in a thread-local slot; Run later asks Ready about
 * each entry and resumes those whose wait is over. Finish destroys a coroutine frame only once it
 * is off the call stack, and Compact erases its entry only when no loop is walking entries_.
 */
#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"

namespace ke
{

// The routine being resumed on this thread; awaitables record their wait in it.
struct CurrentRoutine
{
    static thread_local void* entry;
};
thread_local void* CurrentRoutine::entry = nullptr;

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept
{
    auto& p = h.promise();
    // When an awaited routine ends, control passes straight to its caller. After an exception it
    // goes back to Resume instead, which finds no new wait recorded and ends the whole chain,
    // callers included.
    if (p.continuation && !p.failed) return p.continuation;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception()
{
    failed = true;
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        LogError(Str("routine ended by an exception: ", e.what()));
    }
    catch (...)
    {
        LogError("routine ended by an unknown exception");
    }
}

void Seconds::await_suspend(std::coroutine_handle<> h) const
{
    RoutineScheduler::Suspend(h, RoutineScheduler::WaitKind::Seconds, seconds);
}
void RealSeconds::await_suspend(std::coroutine_handle<> h) const
{
    RoutineScheduler::Suspend(h, RoutineScheduler::WaitKind::RealSeconds, seconds);
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const
{
    RoutineScheduler::Suspend(h, RoutineScheduler::WaitKind::NextFrame, 0);
}
void EndOfFrame::await_suspend(std::coroutine_handle<> h) const
{
    RoutineScheduler::Suspend(h, RoutineScheduler::WaitKind::EndOfFrame, 0);
}
void Until::await_suspend(std::coroutine_handle<> h)
{
    RoutineScheduler::Suspend(h, RoutineScheduler::WaitKind::Until, 0, std::move(pred));
}

// [SECTION] RoutineScheduler

RoutineScheduler::~RoutineScheduler()
{
    Clear();
}

void RoutineScheduler::Suspend(std::coroutine_handle<> h, WaitKind kind, double seconds,
                               std::function<bool()> pred)
{
    auto* e = static_cast<Entry*>(CurrentRoutine::entry);
    if (!e) return; // awaited outside a scheduled routine: it will never resume
    Game* g = Game::Current();
    // h is the innermost coroutine of a chain of awaits, so the next resume continues there while
    // root still names the outermost frame.
    e->resume = h;
    e->kind = kind;
    e->frame = g ? g->time.frameCount : 0;
    e->pred = std::move(pred);
    // A wait asked for inside a physics step counts from the frame's time, which the step's own clock
    // trails by up to a step: it is checked against the frame's time.
    if (kind == WaitKind::Seconds)
        e->until = (g ? (g->time.inFixedStep ? g->time.frameTime : g->time.time) : 0) + seconds;
    else if (kind == WaitKind::RealSeconds)
        e->until = (g ? g->time.realtimeSinceStartup() : 0) + seconds;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine)
{
    if (!routine.valid()) return {};
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = owner;
    e->ownerRef = Ref<Component>(owner);
    e->root = routine.Release();
    e->resume = e->root;
    Entry* raw = e.get();
    entries_.push_back(std::move(e));
    // Counted before the first resume, because the body may run to its end at once and Finish then
    // takes the count down again.
    ++owner->routineCount_;
    // Copied out first: the entry may be gone when Resume returns.
    RoutineHandle h{raw->id};
    Resume(raw);
    return h;
}

void RoutineScheduler::Resume(Entry* e)
{
    // A routine body can start another routine, which nests Resume; the outer entry is put back
    // afterwards so that its next wait is recorded in the right place.
    void* previous = CurrentRoutine::entry;
    CurrentRoutine::entry = e;
    // Only Suspend sets another kind. If it is still None after the resume, no wait was recorded
    // that could wake the routine, so it is ended.
    e->kind = WaitKind::None;
    ++e->running;
    e->resume.resume();
    --e->running;
    CurrentRoutine::entry = previous;
    if (e->root.done() || e->root.promise().failed || e->kind == WaitKind::None) e->stopped = true;
    if (e->stopped && e->running == 0) Finish(e);
}

void RoutineScheduler::Finish(Entry* e)
{
    if (e->root)
    {
        if (Component* owner = e->ownerRef.Get()) --owner->routineCount_;
        auto root = std::exchange(e->root, {});
        root.destroy(); // may run destructors that start or stop routines
    }
    e->stopped = true;
    dirty_ = true;
    if (iterating_ == 0) Compact();
}

void RoutineScheduler::Compact()
{
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->root; });
    dirty_ = false;
}

void RoutineScheduler::Stop(RoutineHandle h)
{
    if (!h) return;
    for (size_t i = 0; i < entries_.size(); ++i)
    {
        Entry* e = entries_[i].get();
        if (e->id != h.id || !e->root) continue;
        e->stopped = true;
        if (e->running == 0) Finish(e);
        return;
    }
}

void RoutineScheduler::StopAll(const Component* owner)
{
    if (owner->routineCount_ <= 0) return;
    ++iterating_;
    for (size_t i = 0; i < entries_.size(); ++i)
    {
        Entry* e = entries_[i].get();
        // Compared by address, since FinalizeComponent calls this after the owner's handle has
        // been removed.
        if (e->owner != owner || !e->root) continue;
        e->stopped = true;
        if (e->running == 0) Finish(e);
    }
    --iterating_;
    if (iterating_ == 0 && dirty_) Compact();
}

bool RoutineScheduler::Ready(const Entry& e, Phase phase) const
{
    Game* g = Game::Current();
    if (!g) return false;
    const Time& t = g->time;
    if (e.kind == WaitKind::EndOfFrame) return phase == Phase::EndOfFrame;
    // Seconds(0) awaited in frame 10 is already due, but is refused until frameCount reaches 11.
    if (phase != Phase::Frame || t.frameCount <= e.frame) return false;
    switch (e.kind)
    {
    case WaitKind::Seconds:
        // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0 and
        // still end a wait of one second.
        return t.time >= e.until - 1e-9;
    case WaitKind::RealSeconds:
        return t.realtimeSinceStartup() >= e.until - 1e-9;
    case WaitKind::NextFrame:
        return true;
    case WaitKind::Until:
        return !e.pred || e.pred();
    default:
        return false;
    }
}

void RoutineScheduler::Run(Phase phase)
{
    ++iterating_;
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i)
    {
        Entry* e = entries_[i].get();
        if (!e->root || e->stopped || e->running) continue;
        if (!e->ownerRef)
        {
            e->stopped = true;
            Finish(e);
            continue;
        }
        if (Ready(*e, phase)) Resume(e);
    }
    --iterating_;
    if (iterating_ == 0 && dirty_) Compact();
}

void RoutineScheduler::Clear()
{
    ++iterating_;
    for (size_t i = 0; i < entries_.size(); ++i)
    {
        Entry* e = entries_[i].get();
        // A frame that is running now is passed over, since a coroutine may only be destroyed
        // while suspended.
        if (e->root && e->running == 0)
        {
            e->stopped = true;
            Finish(e);
        }
    }
    --iterating_;
    if (iterating_ == 0) Compact();
}

size_t RoutineScheduler::Count() const
{
    return size_t(
        std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return e->root && !e->stopped; }));
}

// A routine that waits counts as running; one stopped from inside its own body no longer does,
// though its frame still exists.
bool RoutineScheduler::IsRunning(RoutineHandle h) const
{
    for (auto& e : entries_)
        if (e->id == h.id) return e->root && !e->stopped;
    return false;
}

} // namespace ke
