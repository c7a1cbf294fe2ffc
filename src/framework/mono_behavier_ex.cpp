/*
 * Delays a callback through a coroutine run on a component, and maps world points into UI
 * rectangles by way of screen space.
 */
#include "framework/mono_behavier_ex.h"

#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"

namespace ZevBasic
{

// Both parameters are taken by value because the coroutine frame must keep them past the
// suspension; references could dangle by then.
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

bool MonoBehavierEx::WorldPosToUIPos(const ke::Transform* rect, ke::Vec3 worldPos, ke::Vec2& local,
                                     const ke::Camera* worldCamera)
{
    ke::Game* game = ke::Game::Current();
    const ke::Camera* cam = worldCamera ? worldCamera : ke::Camera::main();
    ke::UiSystem* ui = game ? game->FindService<ke::UiSystem>() : nullptr;
    // Must come before the projection, which dereferences cam; ui is also null when no game is
    // current on this thread.
    if (!rect || !cam || !ui) return false;
    const ke::Vec3 screen = cam->WorldToScreenPoint(worldPos);
    return ui->ScreenToLocal(rect, {screen.x, screen.y}, local);
}

} // namespace ZevBasic
