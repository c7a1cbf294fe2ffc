// Singletion<T>: one T per game instance, made on first use. Derive as `class Foo : public Singletion<Foo>`.
#pragma once

#include <memory>

#include "framework/instance_slot.h"

namespace ZevBasic::Common
{

template <class T>
class Singletion
{
public:
    virtual ~Singletion() = default;

    /// The current game instance's T: made with T() and Init() on first use. Null when no game runs here.
    static T* Instance()
    {
        auto* slot = InstanceSlot<std::unique_ptr<T>>::Current();
        if (!slot) return nullptr;
        if (!slot->instance)
        {
            slot->instance = std::make_unique<T>();
            slot->instance->Init(); // stored first: Init may reach for Instance
        }
        return slot->instance.get();
    }

    /// Called once, after the instance is made.
    virtual void Init() {}
};

} // namespace ZevBasic::Common
