// SharedValue<T>: one T per game instance, made on first read. EventData<T> adds a Clear hook;
// IReceiverHandler is the shape of an object that registers and unregisters its receivers as a whole.
#pragma once

#include <memory>

#include "engine/core/game.h"

namespace EventDispatchSync
{

template <class T>
class SharedValue
{
public:
    /// The current game instance's T (made with T() on the first read), or null when no game runs here.
    static T* sData()
    {
        ke::Game* g = ke::Game::Current();
        if (!g) return nullptr;
        Slot& s = g->Service<Slot>();
        if (!s.value) s.value = std::make_unique<T>();
        return s.value.get();
    }

private:
    struct Slot
    {
        std::unique_ptr<T> value;
    };
};

template <class T>
class EventData : public SharedValue<T>
{
public:
    virtual ~EventData() = default;
    /// Resets the data between uses; does nothing unless overridden.
    virtual void Clear() {}
};

class IReceiverHandler
{
public:
    virtual ~IReceiverHandler() = default;
    virtual void RegisterReceiver() = 0;
    virtual void UnRegisterReceiver() = 0;
};

} // namespace EventDispatchSync
