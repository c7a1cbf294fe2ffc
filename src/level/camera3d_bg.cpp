/*
 * Places and scales a sprite once, in Start, so that its bounds cover the camera's view; a later
 * change of the camera or its size is not followed.
 */
#include "level/camera3d_bg.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace kest
{

void Camera3DBG::Start()
{
    if (!m_camera) m_camera = ke::Camera::main();
    if (!meshRenderer) meshRenderer = GetComponent<ke::SpriteRenderer>();
    ke::Camera* cam = m_camera.Get();
    ke::SpriteRenderer* quad = meshRenderer.Get();
    const ke::Sprite* sprite = quad ? quad->drawnSprite() : nullptr;
    // Bounds of zero size would divide by zero in the scale below.
    if (!cam || !sprite || sprite->bounds().w <= 0 || sprite->bounds().h <= 0) return;

    aspect = cam->aspect();
    frustumHeight = cam->orthographicSize * 2;
    frustumWeight = frustumHeight * aspect;
    worldPos = cam->transform()->TransformPoint({0, 0, distance});

    ke::Transform* t = quad->transform();
    t->SetPosition(worldPos);
    const ke::Vec3 parentScale = t->parent() ? t->parent()->lossyScale() : ke::Vec3::One();
    const ke::Rect& box = sprite->bounds();
    // With orthographicSize 5 and aspect 2 the view is 20 by 10, so a 4 by 5 sprite gets scale 5
    // by 2; dividing by the parent's scale cancels what it would multiply in.
    t->SetLocalScale({frustumWeight / box.w / parentScale.x, frustumHeight / box.h / parentScale.y, 1});
    // A sprite whose pivot is off its middle still centres on the view.
    const ke::Vec2 mid{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
    const ke::Vec3 s = t->lossyScale();
    t->SetPosition(worldPos - ke::Vec3{mid.x * s.x, mid.y * s.y, 0});
}

} // namespace kest
