/*
 * Keeps one callback queue per game instance and drains it on the main thread. Post either runs a
 * callback on the spot or appends it under the mutex. Update then takes the entries off one at a
 * time.
 */
#include "ad/m_synchronization_context.h"

#include "engine/core/game.h"

namespace ZevBasic::AD
{

namespace
{
struct ContextSlot
{
    std::shared_ptr<MSynchronizationContext> context = std::make_shared<MSynchronizationContext>();
};
} // namespace

MSynchronizationContext* MSynchronizationContext::Instance()
{
    ke::Game* g = ke::Game::Current();
    return g ? g->Service<ContextSlot>().context.get() : nullptr;
}

std::shared_ptr<MSynchronizationContext> MSynchronizationContext::Shared()
{
    ke::Game* g = ke::Game::Current();
    return g ? g->Service<ContextSlot>().context : nullptr;
}

void MSynchronizationContext::Post(Callback callback, std::any state)
{
    Post([callback = std::move(callback), state = std::move(state)] { callback(state); });
}

void MSynchronizationContext::Post(std::function<void()> callback)
{
    if (!callback) return;
    if (IsMainThread())
    {
        callback();
        return;
    }
    std::lock_guard lock(mutex_);
    queue.push_back(std::move(callback));
}

void MSynchronizationContext::Update()
{
    for (;;)
    {
        {
            std::lock_guard lock(mutex_);
            if (queue.empty()) break;
            current_ = std::move(queue.front());
            queue.pop_front();
        }
        // The lock is already released here, so a callback may call pending() and other threads
        // may post meanwhile; entries added during the call still run in this same loop.
        current_();
        current_ = nullptr;
    }
}

size_t MSynchronizationContext::pending() const
{
    std::lock_guard lock(mutex_);
    return queue.size();
}

} // namespace ZevBasic::AD
