// PlayerCamera: keeps a follow target at a height of the camera's view: yRange (0 the middle, 1 the top
// edge) plus offsetY, in the level's plane (z = 0).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ke
{
class Camera;
}

namespace kest
{

class PlayerCamera : public ke::Component
{
public:
    /// The camera (the main camera when empty).
    ke::Ref<ke::Camera> m_camera;
    /// Height in the view, in half views (1 the top edge).
    float yRange = 0;
    /// The object placed there each frame.
    ke::Ref<ke::Transform> target;
    float offsetY = 0;
    ke::Vec3 orginPos{};
    /// The point of the view found in the last frame (before offsetY).
    ke::Vec3 worldPos{};

    /// Distance of the measuring plane in front of the camera, units.
    static constexpr float kPlane = 20;

    void Update() override;
};

} // namespace kest
