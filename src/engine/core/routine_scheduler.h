// The scheduler that owns and resumes the routines of one scene.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace ke
{

class Component;
struct Time;

class RoutineScheduler
{
public:
    enum class Phase
    {
        Frame,     ///< after Update
        EndOfFrame ///< after rendering
    };

    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle h);
    void StopAll(const Component* owner);
    /// Resumes every routine whose wait is over (routines started during the phase wait for a later one).
    void Run(Phase phase);
    /// Destroys every routine frame.
    void Clear();
    size_t Count() const;
    bool IsRunning(RoutineHandle h) const;

    // Used by the awaitables.
    enum class WaitKind
    {
        None,
        Seconds,
        RealSeconds,
        NextFrame,
        EndOfFrame,
        Until
    };
    static void Suspend(std::coroutine_handle<> h, WaitKind kind, double seconds,
                        std::function<bool()> pred = {});

private:
    struct Entry
    {
        uint64_t id = 0;
        const Component* owner = nullptr;
        Ref<Component> ownerRef;
        std::coroutine_handle<Routine::promise_type> root;
        std::coroutine_handle<> resume;
        WaitKind kind = WaitKind::None;
        double until = 0;
        uint64_t frame = 0;
        std::function<bool()> pred;
        int running = 0;
        bool stopped = false;
    };
    void Resume(Entry* e);
    void Finish(Entry* e);
    bool Ready(const Entry& e, Phase phase) const;
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    int iterating_ = 0;
    bool dirty_ = false;
};

} // namespace ke
