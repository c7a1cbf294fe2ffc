/*
 * Makes a delayed call by starting a small coroutine on the given component, which sleeps and then
 * runs the function.
 */
#include "framework/mono_behavier_ex.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace ZevBasic
{

// Parameters are taken by value because the coroutine outlives the Wait call that started it.
static ke::Routine DelayedCall(float delayTime, std::function<void()> func)
{
    co_await ke::Seconds(delayTime);
    if (func) func();
}

ke::RoutineHandle MonoBehavierEx::Wait(const ke::Ref<ke::Component>& component, float delayTime,
                                       std::function<void()> func)
{
    ke::Component* c = component.Get();
    if (!c) return {};
    ke::RoutineHandle h = c->StartRoutine(DelayedCall(delayTime, std::move(func)));
    if (!h) ke::LogWarning(ke::Str("Wait: '", c->name(), "' is inactive; the delayed call will not happen"));
    return h;
}

} // namespace ZevBasic
