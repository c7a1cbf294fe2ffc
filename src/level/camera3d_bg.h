// Camera3DBG: a backdrop fitted once, at the start, to fill a camera's view at `distance` in front of it.
// The engine's cameras are orthographic, so the view is the camera's own rectangle at any distance.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ke
{
class Camera;
class SpriteRenderer;
} // namespace ke

namespace kest
{

class Camera3DBG : public ke::Component
{
public:
    /// The camera to fill (the main camera when empty).
    ke::Ref<ke::Camera> m_camera;
    /// The backdrop's quad (this object's own sprite when empty).
    ke::Ref<ke::SpriteRenderer> meshRenderer;
    float aspect = 1;
    /// The view's size at `distance`, units.
    float frustumHeight = 0;
    float frustumWeight = 0;
    /// How far in front of the camera the backdrop stands, units.
    float distance = 20;
    /// Where it was placed.
    ke::Vec3 worldPos{};

    void Start() override;
};

} // namespace kest
