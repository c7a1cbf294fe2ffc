// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   ke::Routine Blink(Renderer* r) {
//       for (int i = 0; i < 3; ++i) { r->SetEnabled(false); co_await ke::Seconds(0.1f); r->SetEnabled(true);
//       }
//   }
//   component->StartRoutine(Blink(r));
//
// A routine stops when its owner is deactivated or destroyed, or on StopRoutine/StopAllRoutines; its
// frame (and every local) is destroyed then. A routine may co_await another Routine to run it inline.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace ke
{

class Routine
{
public:
    struct promise_type
    {
        std::coroutine_handle<> continuation;
        bool failed = false;
        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o)
        {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return bool(h_); }
    /// Hands the coroutine frame to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it inline and resumes the caller when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept
    {
        h_.promise().continuation = caller;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    void Reset()
    {
        if (h_) h_.destroy();
        h_ = {};
    }
    std::coroutine_handle<promise_type> h_;
};

/// Identifies a started routine; empty when none was started.
struct RoutineHandle
{
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// [SECTION] Awaitables. Every wait resumes on a later frame, even a wait of 0 s.

/// Seconds of scaled game time.
struct Seconds
{
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Seconds of real time (unaffected by the time scale).
struct RealSeconds
{
    double seconds;
    explicit RealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// The routine phase of the next frame.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// After this frame has been rendered.
struct EndOfFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// The first later frame on which `pred` returns true (checked once per frame).
struct Until
{
    std::function<bool()> pred;
    explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

} // namespace ke
