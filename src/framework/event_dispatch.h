// EventDispatch: the static face of the event hub. Each call goes to the Dispatcher of the game
// instance running on this thread (a Game service); without one, calls do nothing.
#pragma once

#include "framework/dispatcher.h"
#include "framework/event_const.h"

namespace EventDispatchSync
{

class EventDispatch
{
public:
    /// The current game instance's dispatcher (made on first use), or null when no game runs here.
    static Dispatcher* mDispatcher();

    /// See Dispatcher::RegisterReceiver; false when no game runs here.
    template <class T = void, class C, class B, class Arg>
    requires std::is_base_of_v<B, C>
    static bool RegisterReceiver(int subID, C* target, void (B::*method)(Arg))
    {
        Dispatcher* d = mDispatcher();
        return d && d->RegisterReceiver<T>(subID, target, method);
    }
    template <class T = void, class Arg>
    static bool RegisterReceiver(int subID, void (*function)(Arg))
    {
        Dispatcher* d = mDispatcher();
        return d && d->RegisterReceiver<T>(subID, function);
    }
    template <class T, class F>
    requires std::is_invocable_v<F&, const T&>
    static bool RegisterReceiver(int subID, const void* token, F&& callback)
    {
        Dispatcher* d = mDispatcher();
        return d && d->RegisterReceiver<T>(subID, token, std::forward<F>(callback));
    }
    template <class T, class F>
    requires std::is_invocable_v<F&, const T&>
    static bool RegisterReceiver(int subID, const ke::Object* owner, F&& callback)
    {
        Dispatcher* d = mDispatcher();
        return d && d->RegisterReceiver<T>(subID, owner, std::forward<F>(callback));
    }

    /// See Dispatcher::UnRegisterReceiver.
    template <class T = void, class C, class B, class Arg>
    requires std::is_base_of_v<B, C>
    static void UnRegisterReceiver(int subID, C* target, void (B::*method)(Arg))
    {
        if (Dispatcher* d = mDispatcher()) d->UnRegisterReceiver<T>(subID, target, method);
    }
    template <class T = void, class Arg>
    static void UnRegisterReceiver(int subID, void (*function)(Arg))
    {
        if (Dispatcher* d = mDispatcher()) d->UnRegisterReceiver<T>(subID, function);
    }
    template <class T>
    static void UnRegisterReceiver(int subID, const void* token)
    {
        if (Dispatcher* d = mDispatcher()) d->UnRegisterReceiver<T>(subID, token);
    }
    template <class T>
    static void UnRegisterReceiver(int subID, const ke::Object* owner)
    {
        if (Dispatcher* d = mDispatcher()) d->UnRegisterReceiver<T>(subID, owner);
    }

    /// Calls the receivers of `subID` with payload type T (see Dispatcher::Dispatch).
    template <class T>
    static void Dispatch(int subID, T data)
    {
        if (Dispatcher* d = mDispatcher()) d->Dispatch<T>(subID, std::move(data));
    }
    /// Untyped form (see Dispatcher::Dispatch).
    static void Dispatch(int subID, const std::any& data, std::type_index type);

    /// The payload type recorded for an id, or none.
    static std::optional<std::type_index> GetType(int varEventID);
    /// Forgets every registration of the current game instance.
    static void Clear();
    /// Calls `hook` with the id of every dispatch of the current game instance (null to stop).
    static void SetTraceHook(std::function<void(int id)> hook);
};

} // namespace EventDispatchSync
