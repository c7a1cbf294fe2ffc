#include "level/player_camera.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace kest
{

void PlayerCamera::Update()
{
    ke::Camera* cam = m_camera ? m_camera.Get() : ke::Camera::main();
    ke::Transform* t = target.Get();
    if (!cam || !t) return;
    // The half height of the view at kPlane is kPlane * h; an orthographic view has the same half
    // height at any distance, so h is that half height over kPlane.
    const float h = cam->orthographicSize / kPlane;
    worldPos = cam->transform()->TransformPoint({0, h * kPlane * yRange, kPlane});
    worldPos.z = 0;
    t->SetPosition(worldPos + ke::Vec3{0, offsetY, 0});
}

} // namespace kest
