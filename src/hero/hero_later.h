// The hero's delayed calls: game-time waits owned by her component, so they die with her.
#pragma once

#include <functional>

#include "framework/mono_behavier_ex.h"

namespace kest
{

/// Calls `fn` after `seconds` of game time unless `owner` is deactivated or destroyed first.
inline void HeroLater(ke::Component* owner, float seconds, std::function<void()> fn)
{
    ZevBasic::MonoBehavierEx::Wait(ke::Ref<ke::Component>(owner), seconds, std::move(fn));
}

} // namespace kest
