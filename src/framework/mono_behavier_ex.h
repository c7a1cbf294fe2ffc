// MonoBehavierEx: component utilities. Wait is the game's general-purpose delayed call; WorldPosToUIPos
// places a UI element over a point of the world.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ke
{
class Camera;
class Transform;
} // namespace ke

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

    /// The world point `worldPos` as seen by `worldCamera` (the main camera when null), in the local
    /// units of the UI rectangle `rect`: the screen point goes back through the camera of rect's canvas
    /// (the UI camera of a camera-mode canvas, none for an overlay one) and the canvas scale, so the result
    /// is an anchored position for a child of `rect` with its anchors at rect's pivot. The z of the world
    /// point is ignored. False (and `local` unchanged) without a camera, outside a game with a UI, or for a
    /// degenerate rectangle (zero scale).
    static bool WorldPosToUIPos(const ke::Transform* rect, ke::Vec3 worldPos, ke::Vec2& local,
                                const ke::Camera* worldCamera = nullptr);
};

} // namespace ZevBasic
