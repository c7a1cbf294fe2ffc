// MSynchronizationContext: brings callbacks from other threads to the game's main thread. It is the
// only structure the advertising layer shares across threads.
//
// One per game instance (what the game treats as process-wide lives in the instance). Threads that
// have no game current reach it through the shared pointer their handlers captured on the main
// thread, so a late post after the game is gone lands in a queue nobody runs and does no harm.
#pragma once

#include <any>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace ZevBasic::AD
{

class MSynchronizationContext
{
public:
    using Callback = std::function<void(const std::any& state)>;

    /// The current game instance's context (made on first use); null when no game runs on this thread.
    static MSynchronizationContext* Instance();
    /// The same, for capture by handlers that run on other threads.
    static std::shared_ptr<MSynchronizationContext> Shared();

    /// Names the calling thread as the main thread (the game's start-up does this).
    void SetMainThread() { mainThreadId = std::this_thread::get_id(); }
    bool IsMainThread() const { return mainThreadId.load() == std::this_thread::get_id(); }

    /// On the main thread `callback` runs at once; on any other thread it is queued for Update().
    void Post(Callback callback, std::any state);
    void Post(std::function<void()> callback);
    /// Runs queued callbacks, oldest first, until the queue is empty (main thread).
    void Update();
    /// Callbacks waiting.
    size_t pending() const;

    std::atomic<std::thread::id> mainThreadId{};

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue;
    std::function<void()> current_; ///< the action being run
};

} // namespace ZevBasic::AD
