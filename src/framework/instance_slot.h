// InstanceSlot<T>: where a type's "static instance" lives, one per game instance (a Game service).
#pragma once

#include "engine/core/game.h"

namespace ZevBasic::Common
{

template <class T>
struct InstanceSlot
{
    T instance{};

    /// The current game instance's slot, or null when no game runs on this thread.
    static InstanceSlot* Current()
    {
        ke::Game* g = ke::Game::Current();
        return g ? &g->Service<InstanceSlot>() : nullptr;
    }
};

} // namespace ZevBasic::Common
