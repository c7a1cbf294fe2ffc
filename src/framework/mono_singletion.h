// MonoSingletion<T>: a scene component with one instance per game instance. Derive as
// `class CDMgr : public MonoSingletion<CDMgr>`.
#pragma once

#include "engine/core/game.h"
#include "framework/instance_slot.h"
#include "framework/type_name.h"

namespace ZevBasic::Common
{

template <class T>
class MonoSingletion : public ke::Component
{
public:
    /// The current game instance's T. When none is stored (or it was destroyed): the first active T in
    /// the scene (Init is not called); failing that, a new object named after T carrying a T, which
    /// gets Init(). Null when no game runs on this thread.
    static T* Instance()
    {
        auto* slot = InstanceSlot<ke::Ref<T>>::Current();
        if (!slot) return nullptr;
        if (T* t = slot->instance.Get()) return t;
        ke::Scene& scene = ke::Game::Current()->scene;
        if (T* found = scene.FindObjectOfType<T>())
        {
            slot->instance = found;
            return found;
        }
        T* made = scene.CreateObject(ShortTypeName(typeid(T)))->template AddComponent<T>();
        slot->instance = made;
        made->Init();
        return made;
    }

    /// The stored instance without making one, or null.
    static T* Existing()
    {
        auto* slot = InstanceSlot<ke::Ref<T>>::Current();
        return slot ? slot->instance.Get() : nullptr;
    }

    /// Called once on an instance that Instance made.
    virtual void Init() {}
};

} // namespace ZevBasic::Common
