/*
 * Looks up the dispatcher of the game running on this thread anew for each call and forwards to
 * it, so registrations belong to one game instance; with no game, GetType answers none and the
 * other calls have no effect.
 */
#include "framework/event_dispatch.h"

#include "engine/core/game.h"

namespace EventDispatchSync
{

Dispatcher* EventDispatch::mDispatcher()
{
    ke::Game* g = ke::Game::Current();
    return g ? &g->Service<Dispatcher>() : nullptr;
}

void EventDispatch::Dispatch(int subID, const std::any& data, std::type_index type)
{
    if (Dispatcher* d = mDispatcher()) d->Dispatch(subID, data, type);
}

std::optional<std::type_index> EventDispatch::GetType(int varEventID)
{
    Dispatcher* d = mDispatcher();
    return d ? d->GetType(varEventID) : std::nullopt;
}

void EventDispatch::Clear()
{
    if (Dispatcher* d = mDispatcher()) d->Clear();
}

void EventDispatch::SetTraceHook(std::function<void(int id)> hook)
{
    if (Dispatcher* d = mDispatcher()) d->SetTraceHook(std::move(hook));
}

} // namespace EventDispatchSync
