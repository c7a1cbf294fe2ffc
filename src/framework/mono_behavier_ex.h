// MonoBehavierEx: component utilities. Wait is the game's general-purpose delayed call.
#pragma once

#include <functional>

#include "engine/core/component.h"

namespace ZevBasic
{

class MonoBehavierEx
{
public:
    /// Calls `func` once after `delayTime` seconds of scaled game time, as a routine owned by
    /// `component`: the call never happens if the component's object is deactivated or destroyed first,
    /// or if the component stops its routines. A delay of 0 still defers to a later frame.
    /// Returns the routine's handle; empty (nothing scheduled) for a destroyed component, and for an
    /// inactive one (a warning is logged).
    static ke::RoutineHandle Wait(const ke::Ref<ke::Component>& component, float delayTime,
                                  std::function<void()> func);
};

} // namespace ZevBasic
